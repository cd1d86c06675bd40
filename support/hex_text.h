// Hexadecimal text: colour bytes in the colour window, colour words in the document formats.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// Two lower-case digits, high nibble first: 10 gives "0a".
std::string ByteToHex(uint8_t value);

// Upper-case digits, most significant first, padded with zeros on the left to at least
// minWidth digits (at most 32); a value with more digits is written in full.
std::string UIntToHex(uint32_t value, int32_t minWidth);

// Reads hexadecimal digits of either case. Only the last eight digits count (the sum wraps at
// 32 bits, so "FFFFFFFF" gives -1); the empty text gives 0. A character that is not a digit
// counts as 0.
int32_t HexToInt(std::string text);

}  // namespace tavu
