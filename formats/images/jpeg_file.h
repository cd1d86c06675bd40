// JPEG files and JPEG pictures in memory through libjpeg-turbo. Everything read comes out opaque;
// on writing the alpha byte of each pixel is ignored and red, green and blue are taken as stored
// (callers composite first). Baseline, progressive, grey and CMYK files are read (CMYK and YCCK
// turned into RGB by the plain ink formula); a damaged or cut-short file is refused, never shown
// half grey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "image/image_tile.h"
#include "image/tile_row_writer.h"

namespace tavu {

// The image is resized to the file's size and filled. False (with a reason,
// formats/images/picture_failure.h) for a missing or damaged file, or one beyond the limit of the
// use in force (image/picture_limits.h) or whose reading would hold more than the use may take or
// the program can still have (document/picture_weight.h), weighed from the header with the
// coefficients a progressive file keeps while it is read, whatever the coding (an arithmetic-coded
// file codes an empty block in a fraction of a bit); a picture that cannot be allocated also shows
// "Not enough memory" and its size.
bool LoadJpegFile(CImage32& image, const std::string& path);
// The same into a tile grid, each pixel written into its tile once (image/tile_row_writer.h), every
// tile row handed to `done`, when given, as soon as it is complete.
bool ReadJpegTiles32(const std::string& path, CImageTile32* plane, const TTileRowDone& done = nullptr);
// Quality 1 to 100. The file replaces the target only once written whole; false with a reason
// otherwise, the old file staying as it was. A null image answers false.
// A picture taller than a stripe of 48 rows or so is cut into stripes encoded on the worker
// threads and joined with restart markers between them (a standard baseline file, the same bytes at
// every thread count).
bool SaveJpegFile(const CImage32* image, const std::string& path, uint8_t quality);
// The most a stripe's file is given ahead, and what the writer holds for its stripes in flight with
// the worker threads there are now, for a picture this wide.
int64_t JpegStripeBytes(int32_t width);
int64_t JpegWriterBytes(int32_t width);
// The whole file in a block from the C heap (release it with free); on false *data and *size are
// left as they were.
bool EncodeJpegToMemory(const CImage32& image, uint8_t quality, uint8_t** data, int32_t* size);
bool DecodeJpegFromMemory(CImage32& image, const uint8_t* data, int32_t size);
// The same, asking accept with the size the header declares once it passed the reader's own checks
// and before anything is allocated; its false refuses the picture.
using TJpegSizeGate = std::function<bool(int32_t width, int32_t height)>;
bool DecodeJpegFromMemory(CImage32& image, const uint8_t* data, size_t size, const TJpegSizeGate& accept);
// The open dialog's reader of the JPEG thumbnail kept in PSD files, held to the limit of a preview.
bool DecodePsdJpegThumbnail(CImage32& image, const uint8_t* data, int32_t size);

}  // namespace tavu
