// The picture and PSD writers encode their rows on the worker threads and write them in order: the
// files must not depend on how many threads made them (PNG's blocks aside, which must read back as
// the same pixels), and JPEG's stripes, joined with restart markers, must decode as one stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/parallel_for.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using testing_util::AddLayer;
using testing_util::MakeDocument;

// Wide enough for several JPEG stripes and many pieces of rows, with detail in every channel so
// that no piece compresses to nothing, transparent and half-transparent areas, and empty tiles.
constexpr int32_t kW = 2100, kH = 500;

uint32_t Pixel(int32_t x, int32_t y) {
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    v ^= v >> 13;
    const uint32_t alpha = y < 40 ? 0 : (x / 50 + y / 50) % 3 == 0 ? 0x80 : 0xFF;
    const uint32_t smooth = uint32_t(x / 9 + y / 5) & 0xFF;
    return alpha << 24 | smooth << 16 | (v & 0x3F) << 8 | ((smooth + (v >> 8)) & 0xFF);
}

struct TWriterPage {
    CImageTile32 colour;
    CImageTile8 grey;
    CImageTile1 bits;
    CImage32 image;
    std::unique_ptr<CMangaEngine> layered, flat32, flat8, flat1;
    TWriterPage() : image(kW, kH) {
        colour.Resize(kW, kH);
        grey.Resize(kW, kH);
        bits.Resize(kW, kH);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) {
                const uint32_t c = Pixel(x, y);
                colour.SetPixel(x, y, c);
                image.SetPixel(x, y, c | 0xFF000000u);
                if (x < kW / 2) grey.SetPixel(x, y, uint8_t(c >> 3));
                bits.SetPixel(x, y, (c >> 9) & 1);
            }
        layered = MakeDocument(kW, kH, CMangaLayer::kKind32);
        layered->GetActiveLayer()->tiles32.Copy(colour);
        AddLayer(layered.get(), CMangaLayer::kKind8)->tiles8.Copy(grey);
        AddLayer(layered.get(), CMangaLayer::kKind1)->tiles1.Copy(bits);
        flat32 = MakeDocument(kW, kH, CMangaLayer::kKind32);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) flat32->GetActiveLayer()->tiles32.SetPixel(x, y, image.GetPixel(x, y));
        flat8 = MakeDocument(kW, kH, CMangaLayer::kKind8);
        flat8->GetActiveLayer()->tiles8.Copy(grey);
        flat1 = MakeDocument(kW, kH, CMangaLayer::kKind1);
        flat1->GetActiveLayer()->tiles1.Copy(bits);
    }
};

const TWriterPage& WriterPage() {
    static const TWriterPage page;
    return page;
}

struct WriterThreadsGuard {
    ~WriterThreadsGuard() { SetWorkerThreadCount(1); }
};

std::vector<uint8_t> Written(const std::function<bool(const std::string&)>& write, const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(write(path)) << path << ": " << TakePictureFailure();
    EXPECT_TRUE(testtools::ReadWholeFile(path, &bytes));
    return bytes;
}

TEST(ParallelWriters, FilesAreTheSameAtEveryThreadCount) {
    WriterThreadsGuard guard;
    const TWriterPage& p = WriterPage();
    testtools::ScratchFolder dir;
    TPsdSaveOptions raw;
    raw.packBits = 0;
    const std::pair<const char*, std::function<bool(const std::string&)>> writers[] = {
        {"tiff24", [&](const std::string& f) { return SaveTiffTiles24(p.colour, 350, f, nullptr); }},
        {"tiff8", [&](const std::string& f) { return SaveTiffTiles8(p.grey, 350, f, nullptr); }},
        {"tiff1", [&](const std::string& f) { return SaveTiffTiles1(p.bits, 350, f, nullptr); }},
        {"bmp24", [&](const std::string& f) { return SaveBmpTiles24(p.colour, f, 350, nullptr); }},
        {"bmp8", [&](const std::string& f) { return SaveBmpTiles8(p.grey, f, 350, nullptr); }},
        {"bmp1", [&](const std::string& f) { return SaveBmpTiles1(p.bits, f, 350, nullptr); }},
        {"tga", [&](const std::string& f) { return p.image.SaveTga(f); }},
        {"jpeg", [&](const std::string& f) { return SaveJpegFile(&p.image, f, 85); }},
        {"psd layered", [&](const std::string& f) { return SavePsdFile(f, p.layered.get(), {}, nullptr, nullptr, nullptr); }},
        {"psd raw", [&](const std::string& f) { return SavePsdFile(f, p.layered.get(), raw, nullptr, nullptr, nullptr); }},
        {"psd flat 32", [&](const std::string& f) { return SavePsdFile(f, p.flat32.get(), {}, nullptr, nullptr, nullptr); }},
        {"psd flat 8", [&](const std::string& f) { return SavePsdFile(f, p.flat8.get(), {}, nullptr, nullptr, nullptr); }},
        {"psd flat 1", [&](const std::string& f) { return SavePsdFile(f, p.flat1.get(), {}, nullptr, nullptr, nullptr); }},
    };
    for (const auto& [name, write] : writers) {
        SetWorkerThreadCount(1);
        const std::vector<uint8_t> one = Written(write, dir.Path() + "/one");
        SetWorkerThreadCount(5);
        const std::vector<uint8_t> five = Written(write, dir.Path() + "/five");
        EXPECT_GT(one.size(), 1000u) << name;
        EXPECT_TRUE(one == five) << name << ": " << one.size() << " and " << five.size() << " bytes";
    }
    // The layered file reads back as the page, from the rows the threads wrote.
    SetWorkerThreadCount(5);
    ASSERT_TRUE(SavePsdFile(dir.Path() + "/back.psd", p.layered.get(), {}, nullptr, nullptr, nullptr));
    CMangaEngine back(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(dir.Path() + "/back.psd", &back, true, false, nullptr));
    ASSERT_EQ(back.GetLayerCount(), 3);
    for (int32_t y = 0; y < kH; y += 7)
        for (int32_t x = 0; x < kW; x += 3) {
            ASSERT_EQ(testing_util::CanvasPixel(*back.GetLayerAt(0), x, y), Pixel(x, y)) << x << "," << y;
        }
}

// The stripes are encoded apart and joined with restart markers: the file must decode to exactly
// the pixels of one encoding of the whole picture, and carry the markers (else the test would pass
// on a single stream).
TEST(ParallelWriters, JpegStripesDecodeAsOneStream) {
    WriterThreadsGuard guard;
    SetWorkerThreadCount(4);
    const TWriterPage& p = WriterPage();
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/stripes.jpg";
    const std::vector<uint8_t> file = Written([&](const std::string& f) { return SaveJpegFile(&p.image, f, 85); }, path);
    int32_t markers = 0, restartDefinitions = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        markers += file[i] == 0xFF && file[i + 1] >= 0xD0 && file[i + 1] <= 0xD7;
        restartDefinitions += file[i] == 0xFF && file[i + 1] == 0xDD;
    }
    EXPECT_GE(markers, 3);
    EXPECT_EQ(restartDefinitions, 1);
    CImage32 striped, whole;
    ASSERT_TRUE(LoadJpegFile(striped, path));
    uint8_t* block = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(p.image.SaveJpegToMemory(85, &block, &size));
    const bool decoded = DecodeJpegFromMemory(whole, block, size);
    std::free(block);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(striped.width, kW);
    ASSERT_EQ(striped.height, kH);
    for (int32_t y = 0; y < kH; ++y)
        ASSERT_EQ(std::memcmp(striped.GetPixelPtr(0, y), whole.GetPixelPtr(0, y), size_t(kW) * 4), 0) << "row " << y;
}

// With more than one thread PNG's zlib stream is made of blocks compressed side by side: other bytes
// than one thread's, the same pixels, every checksum right (libpng checks them as it reads).
TEST(ParallelWriters, PngBlocksReadBackAsThePicture) {
    WriterThreadsGuard guard;
    const TWriterPage& p = WriterPage();
    testtools::ScratchFolder dir;
    const auto write = [&](const std::string& f) { return SavePngTiles32(f, p.colour, nullptr); };
    const std::vector<uint8_t> one = Written(write, dir.Path() + "/one.png");
    SetWorkerThreadCount(4);
    const std::vector<uint8_t> four = Written(write, dir.Path() + "/four.png");
    EXPECT_FALSE(one == four);
    for (const char* name : {"/one.png", "/four.png"}) {
        CPngDecoder decoder;
        ASSERT_TRUE(decoder.Open(dir.Path() + name));
        CImageTile32 back;
        ASSERT_TRUE(ReadPngTiles32(decoder, &back, nullptr)) << name << ": " << TakePictureFailure();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) ASSERT_EQ(back.GetPixel(x, y), Pixel(x, y)) << name << " " << x << "," << y;
    }
}

}  // namespace
}  // namespace tavu
