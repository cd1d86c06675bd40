#include "support/sjis_scan.h"

#include "support/textcode/sjis.h"

namespace tavu {

bool IsSingleByteChar(uint8_t c) {
    return !IsSjisLeadByte(c);
}

int32_t FindLastCharSjis(std::string text, char c) {
    int64_t found = -1;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (IsSjisLeadByte(b)) {
            i += 2;
            continue;
        }
        if (b == 0) break;
        if (text[i] == c) found = int64_t(i);
        ++i;
    }
    return int32_t(found);
}

}  // namespace tavu
