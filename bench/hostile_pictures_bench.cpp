// What reading a hostile picture costs: small files that declare pictures far larger than they hold
// (formats/images/hostile_pictures_test_util.h), each read as the program reads it for one use, in a
// child process of its own that reports how far its resident memory rose ("peak_MB", the file
// read from the disk included) and how long the read took ("seconds"). A refused file costs about
// its own bytes; "answer" is 1 where the reader took the file, 0 where it refused it. Some cases are
// valid files the limits let through, to show what such a file may take: a Radiance picture within
// the document limit, progressive JPEG files of as many scans as a document, and as much work as a
// preview, allow, and pages of 16384 x 16384 whose document fits what a document may take.
#include <benchmark/benchmark.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "bench/child_read.h"
#include "document/manga_engine.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_decode.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_layered.h"
#include "formats/images/radiance_hdr.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/image_f4.h"
#include "image/image_tile.h"
#include "platform/test_tools.h"

namespace {

using namespace tavu;
using namespace tavu::hostile;

struct TCase {
    const char* name;
    const char* file;
    Bytes (*make)();
    std::function<bool(const std::string& path)> read;
};

bool OpenAsDocument(const std::string& path) {
    CImage32 image;
    int32_t dpi = 0;
    return LoadImageFile(image, path, path.substr(path.rfind('.')), &dpi);
}

bool ReadAs(EPictureUse use, const std::string& path) {
    CImage32 image;
    int32_t dpi = 0;
    return LoadImageFileFor(use, image, path, path.substr(path.rfind('.')), &dpi);
}

bool ReadAsPictureObject(const std::string& path) {
    std::vector<uint8_t> bytes;
    CImage32 image;
    return testtools::ReadWholeFile(path, &bytes) &&
           DecodePictureBytes(bytes.data(), bytes.size(), "jpg", EPictureUse::kObjectImage, nullptr, &image);
}

// Memory running out while a file is read refuses it, as the open front end has it.
bool Refused(const std::function<bool()>& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool OpenPsdLayers(const std::string& path) {
    return Refused([&] {
        CMangaEngine document(nullptr, nullptr);
        return LoadPsdLayered(path, &document, true, false, nullptr);
    });
}

// A JPEG file as File > Open reads it: straight into the tiles of its layer.
bool OpenJpegPage(const std::string& path) {
    return Refused([&] {
        CImageTile32 plane;
        return ReadJpegTiles32(path, &plane);
    });
}

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"bmp_rle8_32760_open", "a.bmp", RunLengthBmpBomb, OpenAsDocument},
        {"bmp_rle8_32760_brush_tip", "a.bmp", RunLengthBmpBomb,
         [](const std::string& p) { return ReadAs(EPictureUse::kBrushTip, p); }},
        {"tiff_aliased_strips_open", "a.tif", AliasedTiffBomb,
         [](const std::string& p) {
             CImageTile32 p32;
             CImageTile8 p8;
             CImageTile1 p1;
             int32_t dpi = 0, depth = 0;
             return ReadTiff(&p32, &p8, &p1, &dpi, &depth, p, nullptr);
         }},
        {"png_lying_text_chunk_open", "a.png", [] { return LyingChunkPng(false); },
         [](const std::string& p) {
             CPngDecoder decoder;
             CImageTile32 plane;
             return decoder.Open(p) && ReadPngTiles32(decoder, &plane, nullptr);
         }},
        {"hdr_68mb_32760_open", "a.hdr", [] { return FlatHdr(32760, 32760); },
         [](const std::string& p) {
             CImageF4 picture;
             return ReadRadianceHdr(&picture, p, nullptr);
         }},
        {"hdr_valid_4mb_7900x8250_open", "a.hdr", [] { return FlatHdr(7900, 8250); },
         [](const std::string& p) {
             CImageF4 picture;
             return ReadRadianceHdr(&picture, p, nullptr);
         }},
        {"jpeg_truncated_8000_picture_object", "a.jpg", TruncatedJpegBomb, ReadAsPictureObject},
        {"jpeg_truncated_8000_open", "a.jpg", TruncatedJpegBomb, OpenAsDocument},
        {"jpeg_12000_scans_8192_open", "a.jpg", [] { return ManyScanJpeg(8192, 8192, 12000); },
         OpenAsDocument},
        {"jpeg_12000_scans_8192_preview", "a.jpg", [] { return ManyScanJpeg(8192, 8192, 12000); },
         [](const std::string& p) { return ReadAs(EPictureUse::kPreview, p); }},
        {"jpeg_12000_scans_8192_picture_object", "a.jpg", [] { return ManyScanJpeg(8192, 8192, 12000); },
         ReadAsPictureObject},
        {"jpeg_2400_scans_16384_open", "a.jpg", [] { return ManyScanJpeg(16384, 16384, 2400); },
         OpenAsDocument},
        // About the most a document lets through: 31 scans over 16384 x 16384 go over nearly 8 times
        // its largest picture (32 would go over it more often).
        {"jpeg_valid_31_scans_16384_open", "a.jpg", [] { return ManyScanJpeg(16384, 16384, 31); },
         OpenAsDocument},
        // Beside it, a plain colour picture of that size.
        {"jpeg_valid_baseline_16384_open", "a.jpg", [] { return EncodeJpeg(16384, 16384, true, false); },
         OpenAsDocument},
        {"jpeg_64_scans_8192_preview", "a.jpg", [] { return ManyScanJpeg(8192, 8192, 64); },
         [](const std::string& p) { return ReadAs(EPictureUse::kPreview, p); }},
        // The most a preview lets through: the largest grey progressive picture its memory allows, in
        // as many scans as 8 passes over its largest picture allow.
        {"jpeg_valid_12_scans_6656_preview", "a.jpg", [] { return ManyScanJpeg(6656, 6656, 12); },
         [](const std::string& p) { return ReadAs(EPictureUse::kPreview, p); }},
        // Beside it, a plain picture of that size in the preview.
        {"jpeg_valid_baseline_6656_preview", "a.jpg", [] { return EncodeJpeg(6656, 6656, true, false); },
         [](const std::string& p) { return ReadAs(EPictureUse::kPreview, p); }},
        {"psd_layer_30000_without_data_open", "a.psd", [] { return HugeLayerPsd(1); }, OpenPsdLayers},
        {"psd_20_layers_30000_without_data_open", "a.psd", [] { return HugeLayerPsd(20); }, OpenPsdLayers},
        // Files whose data are there, or whose coding makes a large picture of a few bytes: refused
        // from their headers for the memory their document would hold.
        {"psd_grey_layer_30000_off_canvas_open", "a.psd", [] { return OffCanvasLayerPsd(30000); }, OpenPsdLayers},
        {"psd_packbits_page_30000_open", "a.psd", [] { return PackBitsPagePsd(30000); }, OpenPsdLayers},
        {"psd_255_one_row_layers_30000_open", "a.psd", [] { return OneRowLayersPsd(255, 30000); }, OpenPsdLayers},
        {"jpeg_arithmetic_32760_open", "a.jpg", [] { return ArithmeticJpegHeader(32760, 32760); }, OpenJpegPage},
        {"jpeg_arithmetic_23168_open", "a.jpg", [] { return ArithmeticJpegHeader(23168, 23168); }, OpenJpegPage},
        // Beside them, what a document lets through: an arithmetic-coded page of 16384 x 16384 and the
        // same page in PackBits, read whole.
        {"jpeg_valid_arithmetic_16384_open", "a.jpg", [] { return ArithmeticJpegHeader(16384, 16384); },
         OpenJpegPage},
        {"psd_valid_packbits_page_16384_open", "a.psd", [] { return PackBitsPagePsd(16384); }, OpenPsdLayers},
    };
    return cases;
}

void BM_HostilePicturePeakMemory(benchmark::State& state) {
    const TCase& c = Cases()[size_t(state.range(0))];
    state.SetLabel(c.name);
    MeasureReadInChild(state, c.file, c.make(), c.read);
}
BENCHMARK(BM_HostilePicturePeakMemory)
    ->DenseRange(0, int(Cases().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
