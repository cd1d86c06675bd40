// The 21 one-call conversions of whole strings between Shift-JIS, EUC-JP, JIS, ISO-2022-JP, UTF-16 and
// UTF-8. An entry runs one engine over the whole source (translate, then flush), or chains two entries
// through an intermediate string, each step complete with its own flush.
#pragma once

#include <string>

namespace tavu::textcode {

// One entry; exactly one of the three function pointers is set, by the source and target types.
struct conversion_entry {
    std::string (*bytes_to_bytes)(const std::string& source);
    std::u16string (*bytes_to_utf16)(const std::string& source);
    std::string (*utf16_to_bytes)(const std::u16string& source);
};

// Fixed indices of the table.
enum conversion_index : int {
    kSjisToEuc = 0,
    kSjisToJis = 1,
    kEucToSjis = 2,
    kEucToJis = 3,
    kJisToSjis = 4,
    kJisToEuc = 5,
    kJisToIso2022jp = 6,
    kSjisToUtf8 = 7,
    kSjisToUtf16 = 8,
    kEucToUtf8 = 9,
    kEucToUtf16 = 10,
    kJisToUtf8 = 11,
    kJisToUtf16 = 12,
    kUtf8ToSjis = 13,
    kUtf8ToEuc = 14,
    kUtf8ToJis = 15,
    kUtf8ToUtf16 = 16,
    kUtf16ToSjis = 17,
    kUtf16ToEuc = 18,
    kUtf16ToJis = 19,
    kUtf16ToUtf8 = 20,
    kConversionCount = 21,
};

extern const conversion_entry conversion_table[kConversionCount];

}  // namespace tavu::textcode
