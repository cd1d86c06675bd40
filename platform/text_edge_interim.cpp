// Interim converters until the program's own Shift-JIS tables are in place: ASCII passes unchanged and
// every other character becomes "?". Removed once the real converters are linked.
#include <string>

#include "support/textcode/sjis_utf8.h"

namespace tavu {

std::string SjisToUtf8(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return text;
}

std::string Utf8ToSjis(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char(c);
        } else if ((c & 0xC0) != 0x80) {
            out += '?';
        }
    }
    return out;
}

}  // namespace tavu
