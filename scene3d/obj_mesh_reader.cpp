/*
 * Reads OBJ text line by line into copies of the caller's two lists and swaps them in once the
 * whole text has been accepted. A malformed number stops the pass with a message, whereas a face
 * that names an absent vertex is merely dropped. Since faces are checked against the vertices read
 * so far, the order of the lines matters.
 */
#include "scene3d/obj_mesh_reader.h"

#include <vector>

#include "image/file_read.h"
#include "scene3d/mesh_text.h"

namespace tavu {

bool ReadObjMeshText(const uint8_t* data, size_t size, CVertices3D* vertices, CMesh3D* faces, std::string* message) {
    CVertices3D newVertices;
    newVertices.vertices = vertices->vertices;
    CMesh3D newFaces;
    newFaces.faces = faces->faces;
    int32_t read = 0;
    std::string error;
    std::vector<std::string_view> tokens;
    const bool whole = ForEachMeshLine(MeshFileText(data, size), [&](std::string_view line, int64_t number) {
        // Lines cut at LF keep the CR of CR LF files; it belongs to no field.
        if (line.back() == '\r') line.remove_suffix(1);
        SplitMeshTokens(line, &tokens);
        if (tokens.empty()) return true;
        // Only the first three numbers are used, so a fourth coordinate or colours after them are
        // not even parsed.
        if (tokens[0] == "v" && tokens.size() >= 4) {
            double c[3];
            for (int k = 0; k < 3; ++k) {
                if (!ParseMeshReal(tokens[size_t(k) + 1], &c[k])) {
                    error = MeshNumberMessage(number, tokens[size_t(k) + 1]);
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
        if (tokens[0] == "f" && (tokens.size() == 4 || tokens.size() == 5)) {
            // Only vertices defined above the face count; "7", "7/3", "7//2" and "7/3/2" all name 7.
            const int64_t n = newVertices.Count();
            int32_t index[4];
            bool inside = true;
            // The loop goes on after a corner out of range, so a malformed number later in the
            // same line still refuses the file.
            for (size_t k = 1; k < tokens.size(); ++k) {
                // Without a slash, find gives npos and substr keeps the whole token.
                const std::string_view part = tokens[k].substr(0, tokens[k].find('/'));
                int32_t value = 0;
                if (!ParseMeshInt(part, &value)) {
                    error = MeshNumberMessage(number, part);
                    return false;
                }
                // OBJ counts from 1, so "7/3/2" gives 6. Zero and negative numbers fall below 0
                // here and drop the face; the 64-bit subtraction cannot overflow.
                const int64_t i = int64_t(value) - 1;
                inside = inside && i >= 0 && i < n;
                // The 0 is a filler that no face receives, as the line is left below once inside
                // is false.
                index[k - 1] = int32_t(inside ? i : 0);
            }
            if (!inside) return true;
            if (newFaces.Count() >= kMaxMeshElements) {
                error = MeshTooLargeMessage();
                return false;
            }
            if (tokens.size() == 4)
                newFaces.AddTriangle(index[0], index[1], index[2]);
            else
                newFaces.AddQuad(index[0], index[1], index[2], index[3]);
        }
        return true;
    });
    if (whole && read == 0) error = MeshNoVerticesMessage();
    if (!error.empty()) {
        if (message) *message = error;
        return false;
    }
    // The copies already begin with the caller's entries, so swapping them in amounts to
    // appending.
    vertices->vertices.swap(newVertices.vertices);
    faces->faces.swap(newFaces.faces);
    return true;
}

bool ReadObjMesh(const std::string& path, CVertices3D* vertices, CMesh3D* faces, std::string* message) {
    CFileRead file;
    if (!LoadMeshFile(path, &file, message)) return false;
    return ReadObjMeshText(file.GetData(), size_t(file.GetSize()), vertices, faces, message);
}

}  // namespace tavu
