// Byte-wise searches in Shift-JIS text that step over double-byte characters, so that a trail
// byte is never taken for a character of its own.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// True when the byte does not start a double-byte character.
bool IsSingleByteChar(uint8_t c);

// Index of the last single-byte character c before the first zero byte, or -1. Trail bytes are
// never compared; a lone lead byte at the end of the text is skipped.
int32_t FindLastCharSjis(std::string text, char c);

}  // namespace tavu
