// What the OBJ and MQO readers share: the text of a mesh file cut into lines and tokens, numbers
// that must be whole and finite, the budget of a mesh, and the messages that say why a file was
// refused. The readers work on copies of their output lists and hand them over only when the
// whole file was read, so a refused file changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavu {

class CFileRead;

// The most vertices, and the most faces, a mesh file may bring: well beyond the models drawn as
// backgrounds, and within memory (a vertex takes 80 bytes).
constexpr int32_t kMaxMeshElements = 1 << 21;

// The bytes up to the first NUL byte (or all of them).
std::string_view MeshFileText(const uint8_t* data, size_t size);
// Lines cut at LF; calls line(text, number) for every non-empty one, numbered from 1 as an editor
// counts them, and stops at the first false.
template <class F>
bool ForEachMeshLine(std::string_view text, F line) {
    int64_t number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        if (end > start && !line(text.substr(start, end - start), number)) return false;
        start = end + 1;
    }
    return true;
}
// The pieces of a line between spaces; runs of spaces give no empty pieces.
void SplitMeshTokens(std::string_view line, std::vector<std::string_view>* tokens);
// A number filling the whole text (the empty text is 0), finite; false otherwise.
bool ParseMeshReal(std::string_view text, double* value);
bool ParseMeshInt(std::string_view text, int32_t* value);
// Loads a mesh file; false, with the message, when it is missing, empty or unreadable.
bool LoadMeshFile(const std::string& path, CFileRead* file, std::string* message);

// The messages (Shift-JIS). The token is shown with every byte that is not printable ASCII
// replaced, and cut short.
std::string MeshNumberMessage(int64_t line, std::string_view token);
std::string MeshIndexMessage(int64_t line);
std::string MeshNoVerticesMessage();
std::string MeshTooLargeMessage();

}  // namespace tavu
