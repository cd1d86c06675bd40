/*
 * Turns MQO text into vertices and faces with one pass over its lines, steered by two flags that
 * tell whether a vertex or a face chunk is open. Each line is split and stripped of TABs, then
 * tried as data, and only then as a keyword that changes the flags. Corners are shifted by the
 * vertex count at the start of their object. Results gather in local lists and reach the caller's
 * lists after the whole text has passed, so a refusal leaves those untouched.
 */
#include "scene3d/mqo_mesh_reader.h"

#include <vector>

#include "image/file_read.h"
#include "scene3d/mesh_text.h"

namespace tavu {

std::string StripTabsAndLineBreaks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r') kept += c;
    return kept;
}

std::string KeepDigits(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

bool ReadMqoMeshText(const uint8_t* data, size_t size, CVertices3D* vertices, CMesh3D* faces, std::string* message) {
    CVertices3D newVertices;
    // Starting from the caller's vertices makes new indices follow on from them. The face list
    // starts empty instead, because the flip at the end must not reverse faces the caller already
    // had.
    newVertices.vertices = vertices->vertices;
    CMesh3D newFaces;
    bool inVertices = false, inFaces = false;
    int64_t base = newVertices.Count();
    int32_t read = 0;
    std::string error;
    std::vector<std::string_view> pieces;
    std::vector<std::string> tokens;
    const bool whole = ForEachMeshLine(MeshFileText(data, size), [&](std::string_view line, int64_t number) {
        // A TAB joins what it stands between into one token, as the indentation and line ends of
        // the format are removed from every piece.
        SplitMeshTokens(line, &pieces);
        tokens.clear();
        for (std::string_view piece : pieces) {
            std::string token = StripTabsAndLineBreaks(piece);
            if (!token.empty()) tokens.push_back(std::move(token));
        }
        if (tokens.empty()) return true;
        // The line that opens a chunk, such as "vertex 4 {", also has three tokens. It is not
        // taken for coordinates because the flag is set further down, after this test.
        if (inVertices && tokens.size() == 3) {
            double c[3];
            for (int k = 0; k < 3; ++k) {
                if (!ParseMeshReal(tokens[size_t(k)], &c[k])) {
                    error = MeshNumberMessage(number, tokens[size_t(k)]);
                    return false;
                }
            }
            if (newVertices.Count() >= kMaxMeshElements) {
                error = MeshTooLargeMessage();
                return false;
            }
            newVertices.Add(c[0], c[1], c[2]);
            ++read;
        }
        if (inFaces && tokens.size() >= 4) {
            // "3 V(0 1 2) M(0)": the corner count, then the corners with their brackets.
            int32_t n = 0;
            if (!ParseMeshInt(tokens[0], &n)) {
                error = MeshNumberMessage(number, tokens[0]);
                return false;
            }
            // Further tokens such as M(0) or UV(...) may follow the corners and are ignored. A
            // line with another corner count, or with fewer tokens than its count needs, is
            // skipped without an error.
            if ((n == 3 || n == 4) && tokens.size() >= size_t(n) + 1) {
                const int64_t m = newVertices.Count();
                int32_t index[4];
                for (int32_t k = 0; k < n; ++k) {
                    const std::string digits = KeepDigits(tokens[size_t(k) + 1]);
                    int32_t value = 0;
                    if (!ParseMeshInt(digits, &value)) {
                        error = MeshNumberMessage(number, tokens[size_t(k) + 1]);
                        return false;
                    }
                    // With 4 vertices before the object, "V(0 1 2)" becomes 4, 5, 6. The sum is
                    // made in 64 bits, so a large index cannot wrap round into the valid range.
                    const int64_t i = value + base;
                    if (i < 0 || i >= m) {
                        error = MeshIndexMessage(number);
                        return false;
                    }
                    index[k] = int32_t(i);
                }
                if (newFaces.Count() >= kMaxMeshElements) {
                    error = MeshTooLargeMessage();
                    return false;
                }
                if (n == 3)
                    newFaces.AddTriangle(index[0], index[1], index[2]);
                else
                    newFaces.AddQuad(index[0], index[1], index[2], index[3]);
            }
        }
        if (tokens[0] == "vertex") {
            inVertices = true;
            // The object's vertices are numbered from here, also when an object before it had
            // vertices but no faces.
            base = newVertices.Count();
        } else if (tokens[0] == "face") {
            inFaces = true;
        } else if (tokens[0] == "}") {
            // Any closing brace ends both chunks.
            inVertices = inFaces = false;
        }
        return true;
    });
    // Set only when no line stopped the pass, so the reason for an earlier stop is not
    // overwritten.
    if (whole && read == 0) error = MeshNoVerticesMessage();
    if (!error.empty()) {
        if (message) *message = error;
        return false;
    }
    // From here on nothing is refused, so the caller's lists can change.
    newFaces.FlipFaces();
    vertices->vertices.swap(newVertices.vertices);
    for (const CFace3D& face : newFaces.faces) faces->AddCopy(face);
    return true;
}

bool ReadMqoMesh(const std::string& path, CVertices3D* vertices, CMesh3D* faces, std::string* message) {
    CFileRead file;
    if (!LoadMeshFile(path, &file, message)) return false;
    // The bytes belong to file, which has to outlive the parsing.
    return ReadMqoMeshText(file.GetData(), size_t(file.GetSize()), vertices, faces, message);
}

}  // namespace tavu
