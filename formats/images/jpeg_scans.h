// The scans of a JPEG file and the work they ask of the decoder. A progressive file goes over every
// block of the colour components a scan names once for each scan, and a scan can be a few bytes
// that end every block at once: a file of under a megabyte can hold thousands of scans and keep
// the decoder busy for minutes. So the scans a file lists are counted from its markers before the
// decoder reads any of their data, and a picture is refused when it has more scans than any real
// file has, or when its scans go over more pixels than the use in force allows
// (image/picture_limits.h, IsPictureWorkAllowed).
#pragma once

// jpeglib.h needs the stdio types declared first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace tavu {

// The most scans a picture may have. libjpeg's progressive script writes 10 for a colour picture
// and 6 for a grey one, and the files of cameras and editors hold a few dozen at most.
constexpr int32_t kMaxJpegScans = 64;

// The colour components one scan names, by their IDs (a scan names one to four).
struct TJpegScan {
    uint8_t count = 0;
    uint8_t ids[4] = {};
};

// The scans the markers list from the start of the data to the end-of-image marker, or to the end
// of the data; the listing stops after kMaxJpegScans + 1. The data after each scan header are passed
// over as the decoder passes over them: up to the first marker that is neither a restart marker
// nor a stuffed zero byte. The file is read from its start and left where it was.
std::vector<TJpegScan> ListJpegScans(const uint8_t* data, size_t size);
std::vector<TJpegScan> ListJpegScans(std::FILE* file);

// The blocks a scan of these components goes over, in a decoder that has read the frame header.
int64_t JpegScanBlocks(const jpeg_decompress_struct& cinfo, const jpeg_component_info* const* components,
                       int count);

// Why a picture of this many scans, going over this many blocks together, is refused: more scans
// than kMaxJpegScans, or more work than the use in force allows. Empty when it is not.
std::string JpegScansRefusal(const jpeg_decompress_struct& cinfo, int64_t scans, int64_t blocks);

// The same for the scans the file lists, counted before the decoder reads past the first scan
// header: from the bytes, or from the file when one is given.
std::string ListedJpegScansRefusal(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size,
                                   std::FILE* file);

}  // namespace tavu
