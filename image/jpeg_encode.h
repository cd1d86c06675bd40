// The JPEG encoder of 32-bit images, into a file stream or (CImage32::SaveJpegToMemory) a block in
// memory: three colour components, sequential (baseline) coding, 4:2:0 chroma, the most accurate
// DCT; red, green and blue are taken as stored and the alpha byte is ignored (callers composite
// first).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavu {

class CImage32;

// Whether JPEG can hold the image: it has pixels and both sides within JPEG's 16-bit sizes.
bool IsJpegEncodable(const CImage32& image);
// The whole file written into the open stream at quality 1 to 100 (clamped). False when the image
// cannot be encoded or writing fails, with libjpeg's reason in *why when one is asked for.
bool EncodeJpegToStream(const CImage32& image, uint8_t quality, std::FILE* file, std::string* why);

}  // namespace tavu
