// TIFF files in the form the program writes: little-endian, one image directory right after the
// 8-byte header, uncompressed, at 1 bit (bilevel), 8 bits (grey) or 24 bits (RGB) per pixel. The
// readers also take such files with their rows cut into several strips, as other programs write
// them, as long as no two strips share bytes: uncompressed rows cannot describe a picture larger
// than the file. Everything else (big-endian files, a directory elsewhere, compression, palettes, planes,
// other sample layouts) is refused with a reason (formats/images/picture_failure.h), never read
// as garbage.
//
// Planes keep ink: 8-bit 0 is white and 255 black, as TIFF's WhiteIsZero; 1-bit 1 is ink, with the
// leftmost pixel in bit 0, while TIFF keeps it in the top bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_row_writer.h"

namespace tavu {

class CFileSeek;

// Reads the file into the plane of its depth: 24 bits into plane32 (opaque), 8 into plane8, 1 into
// plane1; *depth becomes 24, 8 or 1. *dpi changes only when the file gives a resolution (the later
// of the X and Y resolutions, truncated). False, with the planes untouched, for a file that cannot be
// read, is refused (a picture beyond the limit of the use in force among them,
// image/picture_limits.h, and one whose reading would hold more than the use may take or the program
// can still have, document/picture_weight.h), or whose depth has no plane given.
// Each pixel is written into its tile once (image/tile_row_writer.h), and every tile row is handed
// to `done`, when given, as soon as it is complete.
bool ReadTiff(CImageTile32* plane32, CImageTile8* plane8, CImageTile1* plane1, int32_t* dpi, int32_t* depth,
              const std::string& path, TProgressCallback progress, const TTileRowDone& done = nullptr);
// The same into plain images.
bool ReadTiffImage(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* dpi, int32_t* depth,
                   const std::string& path, TProgressCallback progress);
// The same over the bytes of a file.
bool ReadTiffData(const uint8_t* data, size_t size, CImageTile32* plane32, CImageTile8* plane8, CImageTile1* plane1,
                  int32_t* dpi, int32_t* depth, TProgressCallback progress, const TTileRowDone& done = nullptr);
bool ReadTiffImageData(const uint8_t* data, size_t size, CImage32* image32, CImage8* image8, CImage1* image1,
                       int32_t* dpi, int32_t* depth, TProgressCallback progress);
// The size and depth (24, 8 or 1) the directory of the file's bytes gives, once it passed every check
// the readers above make before they weigh and allocate the picture; false with their reason
// otherwise. Nothing is allocated for the picture.
bool ReadTiffHeaderData(const uint8_t* data, size_t size, int32_t* width, int32_t* height, int32_t* depth);

// Writers of a plane at its size. 24 bits: each pixel composited over opaque white; 8 bits: the
// values as they are; 1 bit: the bits in TIFF's order. The file replaces the target only once it was
// written whole; false (with a reason) when anything failed, the old file then staying as it was.
bool SaveTiffTiles24(const CImageTile32& plane, int32_t dpi, const std::string& path, TProgressCallback progress);
bool SaveTiffTiles8(const CImageTile8& plane, int32_t dpi, const std::string& path, TProgressCallback progress);
bool SaveTiffTiles1(const CImageTile1& plane, int32_t dpi, const std::string& path, TProgressCallback progress);

// One 12-byte directory entry: tag, field type (3 SHORT, 4 LONG, 5 RATIONAL), count, and the value
// or the offset of the values (a single SHORT in the low two bytes).
void WriteTiffEntry(CFileSeek& file, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

}  // namespace tavu
