// TGA (TARGA) files: a small codec on C streams that reads every image type (colour-mapped,
// true-colour and grey, raw or run-length coded) into a record and writes run-length coded
// true-colour files, reporting its outcome as a numeric result code with a text of its own.
// CImage32::LoadTga and CImage32::SaveTga (formats/images/tga_image.cpp) connect it to the program.
//
// Every size the header gives is checked against the stream before anything is allocated, and a
// run-length stream that ends early or overflows the picture is refused, so a damaged file never
// yields undefined pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "document/picture_weight.h"

namespace tavu {

// The header fields, in file order, and the three buffers.
struct TgaImage {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t firstEntryIndex = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    // Bit 4: pixels run right to left; bit 5: rows run top to bottom; bits 0 to 3: alpha bits.
    uint8_t imageDescriptor = 0;
    // Owned after a successful read: the image ID, the colour map ((first + length) entries, those
    // below the first index zero) and the pixels, rows in file order. For a write the pixels are the
    // caller's.
    uint8_t* imageId = nullptr;
    uint8_t* colourMap = nullptr;
    uint8_t* pixels = nullptr;
};

enum : uint8_t {
    kTgaOk = 0,
    kTgaOpenFailed = 1,
    kTgaEndOfFile = 2,
    kTgaWriteFailed = 3,
    kTgaBadColourMapType = 4,
    kTgaBadImageType = 5,
    kTgaNoImageData = 6,
    kTgaMissingColourMap = 7,
    kTgaExtraneousColourMap = 8,
    kTgaEmptyColourMap = 9,
    kTgaBadColourMapDepth = 10,
    kTgaZeroDimensions = 11,
    kTgaBadPixelDepth = 12,
    kTgaOutOfMemory = 13,
    kTgaNotColourMapped = 14,
    kTgaCorruptRle = 15,
    kTgaIndexOutOfRange = 16,
    kTgaMono = 17,
};

// The codec's text for a result code ("unknown error code" for any other value).
const char* TgaResultText(uint8_t code);

// Reads and checks everything from a stream at the file's start; on any failure the record owns no
// buffer. A picture larger than the use in force allows (image/picture_limits.h), or whose reading
// would hold more than the use may take or the program can still have (document/picture_weight.h),
// gives kTgaOutOfMemory from its header, before anything is allocated.
uint8_t TgaRead(TgaImage* record, std::FILE* stream);
// What reading the record's picture holds at once: the 32-bit picture it becomes, and beside it the
// record's pixels, grown to the colour map's depth when mapped.
TPictureHold TgaReadingHold(const TgaImage* record);
// The run-length packets of the pixel data into the record's pixel buffer.
uint8_t TgaReadRle(TgaImage* record, std::FILE* stream);
// Header, colour map, pixels (per-row run-length packets for types 9 to 11) and the footer.
uint8_t TgaWrite(std::FILE* stream, const TgaImage* record);
// TgaWrite into a temporary file that replaces the path only when everything was written.
uint8_t TgaWriteFile(const std::string& path, const TgaImage* record);
// A run-length true-colour file (type 10) of the pixels, top row first.
uint8_t TgaSaveRle(const std::string& path, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t depth);
// What the run-length writer holds for its rows in flight (encoded on the worker threads a piece
// at a time) for a picture this wide at 32 bits, with the worker threads there are now.
int64_t TgaWriterBytes(int64_t width);
// Every field 0 and every pointer null, then the size, depth, a top-left origin and the pixels.
void TgaInitHeader(TgaImage* record, const uint8_t* pixels, uint16_t width, uint16_t height, uint8_t depth);
uint8_t TgaWriteRleRow(std::FILE* stream, const TgaImage* record, const uint8_t* row);
// The run-length packets of a row of n pixels of `bytes` bytes each into out, which holds at least
// TgaRleRowBound(n, bytes); answers the bytes written.
int32_t TgaEncodeRleRow(const uint8_t* row, int32_t n, int32_t bytes, uint8_t* out);
// The most a row's packets take: a header for every pixel at worst beside the pixels.
constexpr int64_t TgaRleRowBound(int64_t n, int64_t bytes) { return n * (bytes + 1); }
// Whether a run packet starts at pixel index of a row of length pixels of bytes each.
bool TgaRunStartsAt(const uint8_t* row, int32_t index, int32_t length, int32_t bytes);
// The pixels of the packet starting at index: 1 to 128.
int32_t TgaPacketLength(const uint8_t* row, int32_t index, int32_t length, int32_t bytes, bool run);
// Replaces the indices of a colour-mapped picture by their entries: the record becomes true-colour.
uint8_t TgaExpandColourMap(TgaImage* record);
// The pixel at (x, y) counted from the top left, whatever the file's origin; null outside.
uint8_t* TgaPixelAddress(const TgaImage* record, int32_t x, int32_t y);
// Splits a stored pixel into its channels (8 bits: grey); each out pointer may be null.
uint8_t TgaUnpackPixel(const uint8_t* pixel, uint8_t depth, uint8_t* blue, uint8_t* green, uint8_t* red,
                       uint8_t* alpha);
bool TgaIsColourMapped(const TgaImage* record);
bool TgaIsRle(const TgaImage* record);
bool TgaIsRightToLeft(const TgaImage* record);
bool TgaIsTopToBottom(const TgaImage* record);
void TgaFree(TgaImage* record);

}  // namespace tavu
