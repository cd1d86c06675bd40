/*
 * Cuts the text of a mesh file into tokens, reads numbers from them and words the reasons for
 * refusing a file. LoadMeshFile fills the file object, MeshFileText bounds its text and
 * SplitMeshTokens cuts a line. The parsers report failure by returning false, leaving the caller
 * to pick the message. Text and tokens are views, so the loaded bytes must outlive them.
 */
#include "scene3d/mesh_text.h"

#include <cmath>

#include "image/file_read.h"
#include "support/language_text.h"
#include "support/number_text.h"

namespace tavu {

namespace {

// The messages in both interface languages; "%0" is a line number.
// clang-format off
const TLanguageText kUnreadable = {u8"ファイルが見つからないか、空か、読み込めません",
                                   u8"The file is missing, empty or cannot be read"};
const TLanguageText kNotANumber = {u8"%0行目: 数値として読めません: ", u8"Line %0: not readable as a number: "};
const TLanguageText kBadIndex = {u8"%0行目: 面が存在しない頂点を指しています",
                                 u8"Line %0: a face refers to a vertex that does not exist"};
const TLanguageText kNoVertices = {u8"頂点がありません", u8"There are no vertices"};
const TLanguageText kTooLarge = {u8"頂点か面が多すぎます（上限 %0）", u8"Too many vertices or faces (at most %0)"};
// clang-format on

}  // namespace

std::string_view MeshFileText(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), data ? size : 0);
    // With no NUL present, find gives npos and substr keeps the whole text.
    return all.substr(0, all.find('\0'));
}

void SplitMeshTokens(std::string_view line, std::vector<std::string_view>* tokens) {
    tokens->clear();
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        // A second space in a row gives end == start and adds nothing, so "f  1 2" yields f, 1 and
        // 2.
        if (end > start) tokens->push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

// The value counts only when true is returned: "nan" is stored before the finite test refuses it.
bool ParseMeshReal(std::string_view text, double* value) {
    try {
        *value = StringToReal(std::string(text));
    } catch (...) {
        return false;
    }
    // "nan" and "inf" read as numbers, but no coordinate may be one.
    return std::isfinite(*value);
}

// An exception from the conversion becomes false and leaves the value as it was.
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
    if (message) *message = InLanguage(kUnreadable);
    return false;
}

std::string MeshNumberMessage(int64_t line, std::string_view token) {
    std::string shown;
    for (char c : token.substr(0, 24)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    if (token.size() > 24) shown += "...";
    return InLanguage(kNotANumber, std::to_string(line)) + "\"" + shown + "\"";
}

std::string MeshIndexMessage(int64_t line) {
    return InLanguage(kBadIndex, std::to_string(line));
}

std::string MeshNoVerticesMessage() {
    return InLanguage(kNoVertices);
}

// The limit in the text comes from the constant, 1 << 21 = 2097152, and so follows any change to
// it.
std::string MeshTooLargeMessage() {
    return InLanguage(kTooLarge, std::to_string(kMaxMeshElements));
}

}  // namespace tavu
