// PNG files through libpng. A decoder opens a file, checks its signature and header and decides how
// the rows arrive: 8 bits a pixel for grey and palette files, 24 for RGB, 32 for RGBA and grey with
// alpha (16-bit samples keep their high byte). One row transfer then fills a plain 32-bit image or a
// 32- or 8-bit tiled plane. Four writers turn a plane into an 8-bit-per-sample file.
//
// libpng's errors end the call with false through its jump buffer, releasing the file and the
// library's structures; a picture beyond the limit of the use in force (image/picture_limits.h), or
// larger than its compressed data can hold, is refused before anything is allocated, and one whose
// transfer would hold more than the use may take or the program can still have
// (document/picture_weight.h) before its first row is decoded. The library
// allocates no chunk longer than the file and passes over the ancillary chunks the program does
// not use, whatever length they declare. Rows go straight into their target, those of an
// interlaced file pass by pass, so that no second copy of the picture is held.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "image/image_tile.h"
#include "image/progress.h"
#include "image/tile_row_writer.h"

namespace tavu {

class CPngDecoder {
public:
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Bits a pixel of the rows as they will be delivered: 8 (grey or palette index), 24 or 32.
    int32_t depth = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA.
    int32_t colourType = 0;
    int32_t interlaceType = 0;

    CPngDecoder() = default;
    ~CPngDecoder();
    CPngDecoder(const CPngDecoder&) = delete;
    CPngDecoder& operator=(const CPngDecoder&) = delete;

    // True when the file is a PNG whose header was read and whose size the program takes; false
    // (with a reason, formats/images/picture_failure.h) otherwise. A file whose first 8 bytes are not
    // the signature is refused before any library structure exists.
    bool Open(const std::string& path);
    // The same over an open stream at the file's start, which the decoder then owns.
    bool OpenStream(std::FILE* stream);
    // The header's size and colour type, and the transforms of every row transfer.
    bool ReadHeader();

    // Set once the rows were transferred whole.
    bool rowsRead = false;

    // The file opened by path; empty for a stream.
    const std::string& Path() const { return path_; }

private:
    // The block a file opened by path is read through (platform::ReadInLargeBlocks).
    std::vector<char> readBlock_;
    std::string path_;
};

// Row transfers; each may be called once per opened decoder. False, touching nothing, when the
// decoder is not open or the target is missing (ReadPngTiles8 also when the depth is not 8), and
// false when the file's data is damaged. Colours come out 0xAARRGGBB, straight alpha; palette and
// grey transparency (tRNS) becomes alpha. ReadPngTiles8 stores 255 - grey, or 255 - the mean of
// the palette colour's channels.
bool ReadPngRows32(CPngDecoder& decoder, CImage32* image, TProgressCallback progress);
// The tiled transfers write each pixel into its tile once (image/tile_row_writer.h) and hand every
// tile row to `done`, when given, as soon as it is complete (all at the end for an interlaced file).
// A grid keeps no tile whose pixels are all 0: before the transfer of a picture that may hold such
// tiles (grey, or with alpha) from a file opened by path, a second decoder reads the file's rows to
// count the tiles, so that the transfer is weighed at what it keeps.
bool ReadPngTiles32(CPngDecoder& decoder, CImageTile32* plane, TProgressCallback progress,
                    const TTileRowDone& done = nullptr);
bool ReadPngTiles8(CPngDecoder& decoder, CImageTile8* plane, TProgressCallback progress,
                   const TTileRowDone& done = nullptr);

// Writers at 8 bits a sample: RGBA as stored; RGB dropping alpha without compositing (absent tiles
// black); grey 255 - value; grey 0 for a set bit and 255 for a clear one. No resolution is written.
// The file is encoded on the worker threads (formats/images/png_encode.h: each row's filter chosen,
// zlib level 6). The file replaces the target only once written whole; false with a reason
// otherwise, the old file staying as it was.
bool SavePngTiles32(const std::string& path, const CImageTile32& plane, TProgressCallback progress);
bool SavePngTiles24(const std::string& path, const CImageTile32& plane, TProgressCallback progress);
bool SavePngTiles8(const std::string& path, const CImageTile8& plane, TProgressCallback progress);
bool SavePngTiles1(const std::string& path, const CImageTile1& plane, TProgressCallback progress);
// What these writers hold beside the plane for a picture this wide, with the worker threads there
// are now.
int64_t PngWriterBytes(int64_t width);

}  // namespace tavu
