// Base64 with the standard alphabet (A-Z, a-z, 0-9, "+", "/") and "=" padding, no line breaks. The
// vector-object files store the bytes of embedded pictures this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

// Every 3 bytes give 4 characters; a last group of 1 or 2 bytes is padded with "==" or "=".
std::string EncodeBase64(const void* bytes, int64_t length);

// Decodes length characters of text into bytes, which the caller passes empty. False, and bytes
// untouched, for a text shorter than 4 characters or one that holds a character outside the alphabet
// or padding anywhere but at its end: such a text never came from the encoder.
bool DecodeBase64(const char* text, int64_t length, std::vector<uint8_t>* bytes);

}  // namespace tavu
