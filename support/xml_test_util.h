// Test fixtures for the XML readers: texts that end inside a multi-byte UTF-8 character, as a settings
// file cut off by a full disk or a crash does, and texts whose elements nest deeper than any reader
// takes. Header-only, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu::testxml {

// The XML declaration every file of the program starts with; it puts the parser into UTF-8.
inline const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Every proper beginning of a 2-, 3- and 4-byte character, from the lowest and highest lead byte of
// each length: a lone 0xC3, 0xE0, 0xF0 and so on, then the same with some of the following bytes.
inline std::vector<std::string> CutUtf8Characters() {
    const std::string characters[] = {"\xC3\xA9",     "\xDF\xBF",         "\xE0\xA0\x80",    "\xE3\x81\x82",
                                      "\xEF\xBB\xBF", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
    std::vector<std::string> cuts;
    for (const std::string& c : characters) {
        for (size_t k = 1; k < c.size(); ++k) cuts.push_back(c.substr(0, k));
    }
    return cuts;
}

// levels copies of open, then levels copies of close: "<a><a>...</a></a>". Forty thousand levels make
// a 280 KB file, deep enough to run the parser's stack out were it parsed.
inline std::string Nested(int levels, const std::string& open = "<a>", const std::string& close = "</a>") {
    std::string text;
    text.reserve(size_t(levels) * (open.size() + close.size()));
    for (int i = 0; i < levels; ++i) text += open;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// times copies of piece, one after the other.
inline std::string Repeated(const std::string& piece, int64_t times) {
    std::string text;
    text.reserve(piece.size() * size_t(times));
    for (int64_t i = 0; i < times; ++i) text += piece;
    return text;
}

// One element named name with count attributes a0="0" a1="1" ...
inline std::string WithAttributes(const std::string& name, int count) {
    std::string text = "<" + name;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text + "/>";
}

}  // namespace tavu::testxml
