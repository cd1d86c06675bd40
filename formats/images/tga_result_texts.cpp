// The TGA codec's texts of its result codes.
#include "formats/images/tga_codec.h"

namespace tavu {

namespace {

// Indexed by the result code, so the order must follow the enum in tga_codec.h from kTgaOk (0) to
// kTgaMono (17). A new code needs its text at the same position.
const char* const kTexts[] = {
    "no error",
    "error opening file",
    "premature end of file",
    "error writing to file",
    "invalid color map type",
    "invalid image type",
    "no image data included",
    "color-mapped image without color map",
    "non-color-mapped image with extraneous color map",
    "color map has zero length",
    "invalid color map depth",
    "the image dimensions are zero",
    "invalid pixel depth",
    "out of memory",
    "image is not color mapped",
    "RLE data is corrupt",
    "color map index out of range",
    "image is mono",
};

}  // namespace

// The limit comes from the table's own length: with 18 texts, code 17 is the last one found.
const char* TgaResultText(uint8_t code) {
    return code < sizeof(kTexts) / sizeof(kTexts[0]) ? kTexts[code] : "unknown error code";
}

}  // namespace tavu
