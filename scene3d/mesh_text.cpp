#include "scene3d/mesh_text.h"

#include <cmath>

#include "image/file_read.h"
#include "support/number_text.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

std::string Text(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

}  // namespace

std::string_view MeshFileText(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), data ? size : 0);
    return all.substr(0, all.find('\0'));
}

void SplitMeshTokens(std::string_view line, std::vector<std::string_view>* tokens) {
    tokens->clear();
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) tokens->push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

bool ParseMeshReal(std::string_view text, double* value) {
    try {
        *value = StringToReal(std::string(text));
    } catch (...) {
        return false;
    }
    // "nan" and "inf" read as numbers, but no coordinate may be one.
    return std::isfinite(*value);
}

bool ParseMeshInt(std::string_view text, int32_t* value) {
    try {
        *value = StringToInt(std::string(text));
    } catch (...) {
        return false;
    }
    return true;
}

bool LoadMeshFile(const std::string& path, CFileRead* file, std::string* message) {
    if (file->Load(path)) return true;
    if (message) *message = Text(u8"ファイルが見つからないか、空か、読み込めません");
    return false;
}

std::string MeshNumberMessage(int64_t line, std::string_view token) {
    std::string shown;
    for (char c : token.substr(0, 24)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    if (token.size() > 24) shown += "...";
    return std::to_string(line) + Text(u8"行目: 数値として読めません: \"") + shown + "\"";
}

std::string MeshIndexMessage(int64_t line) {
    return std::to_string(line) + Text(u8"行目: 面が存在しない頂点を指しています");
}

std::string MeshNoVerticesMessage() { return Text(u8"頂点がありません"); }

std::string MeshTooLargeMessage() {
    return Text(u8"頂点か面が多すぎます（上限 ") + std::to_string(kMaxMeshElements) + Text(u8"）");
}

}  // namespace tavu
