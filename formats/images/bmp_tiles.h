// BMP files of a document: read at the file's own depth into a tiled plane (24 bits, 8 bits with a
// colour palette into 32-bit planes; 8 bits with a grey palette and 1 bit into ink planes), read as
// an opaque 32-bit picture whatever their kind, and written from a plane at 24, 8 or 1 bits. Every
// reader goes through the program's one BMP parser (support/bmp_file.h); ProbeBmpFile there tells
// which of the tiled readers fits.
#pragma once

#include <cstdint>
#include <string>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_row_writer.h"

namespace tavu {

// *dpi becomes the file's horizontal resolution (0 when it gives none). Each answers false, with a
// reason (formats/images/picture_failure.h), for a file it cannot read or of another depth. The
// file is read a few rows at a time, never held whole; the rows of a grey or bilevel picture are
// read once more first, to count the tiles its grid keeps (no tile where it is all white), so that
// it is weighed at what it keeps. Every tile row is handed to `done`, when given, as soon as it is
// complete: the bottom one first unless the file's rows run top row first.
bool ReadBmpTiles24(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                    const TTileRowDone& done = nullptr);
// Palette colours, opaque.
bool ReadBmpTiles8Colour(CImageTile32* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                         const TTileRowDone& done = nullptr);
// 255 - (red + green + blue) / 3 of each palette colour.
bool ReadBmpTiles8Grey(CImageTile8* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                       const TTileRowDone& done = nullptr);
// The darker palette entry is the ink; with equally bright entries the 1 bits are.
bool ReadBmpTiles1(CImageTile1* plane, const std::string& path, int32_t* dpi, TProgressCallback progress,
                   const TTileRowDone& done = nullptr);

// Any BMP the parser takes, as opaque 32-bit pixels. A picture that cannot be allocated shows
// "Not enough memory" with its size.
bool LoadBmpFile(CImage32& image, const std::string& path);

// Writers of a plane at its size: 24 bits (pixels over opaque white), 8 bits (palette index
// 255 - value on a grey ramp), 1 bit (ink as index 0, black). The file replaces the target only once
// written whole; false with a reason otherwise, the old file staying as it was.
bool SaveBmpTiles24(const CImageTile32& plane, const std::string& path, int32_t dpi, TProgressCallback progress);
bool SaveBmpTiles8(const CImageTile8& plane, const std::string& path, int32_t dpi, TProgressCallback progress);
bool SaveBmpTiles1(const CImageTile1& plane, const std::string& path, int32_t dpi, TProgressCallback progress);

}  // namespace tavu
