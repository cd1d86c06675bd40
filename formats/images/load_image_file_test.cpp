// The loader by extension: the reader is chosen by the lower-cased extension alone, only TIFF gives
// a resolution, grey and bilevel TIFF files come out as their colours, and a read that succeeds
// leaves no failure reason.
#include "formats/images/load_image_file.h"

#include <gtest/gtest.h>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_decode.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_write.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;
using testing_util::AddLayer;
using testing_util::MakeDocument;

TEST(LoadImageFile, TheExtensionChoosesTheReader) {
    ScratchFolder dir;
    CImage32 picture(6, 4);
    picture.Fill(0xFF336699);
    const std::string jpeg = dir.Path() + "/a.jpg";
    ASSERT_TRUE(SaveJpegFile(&picture, jpeg, 90));

    CImage32 image(1, 1);
    image.Fill(0x12345678);
    int32_t dpi = 0;
    EXPECT_FALSE(LoadImageFile(image, jpeg, ".JPG", &dpi));  // capitals are the caller's to lower
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(image.GetPixel(0, 0), 0x12345678u);
    for (const char* ext : {".gif", ".hdr", ""}) {
        EXPECT_FALSE(LoadImageFile(image, jpeg, ext, &dpi)) << ext;
        EXPECT_EQ(image.width, 1) << ext;
    }
    // A JPEG named as a PNG: the PNG reader refuses it and no other is tried.
    EXPECT_FALSE(LoadImageFile(image, jpeg, ".png", &dpi));
    ASSERT_TRUE(LoadImageFile(image, jpeg, ".jpg", &dpi));
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(dpi, 600);
}

TEST(LoadImageFile, TiffFilesGiveTheirResolutionAndColours) {
    ScratchFolder dir;
    CImageTile8 grey;
    grey.Resize(3, 1);
    grey.SetPixel(1, 0, 255);
    grey.SetPixel(2, 0, 55);
    ASSERT_TRUE(SaveTiffTiles8(grey, 300, dir.Path() + "/g.tiff", nullptr));
    CImageTile1 bits;
    bits.Resize(2, 1);
    bits.SetPixel(0, 0, 1);
    ASSERT_TRUE(SaveTiffTiles1(bits, 150, dir.Path() + "/b.tif", nullptr));

    CImage32 image;
    int32_t dpi = 0;
    ASSERT_TRUE(LoadImageFile(image, dir.Path() + "/g.tiff", ".tiff", &dpi));
    EXPECT_EQ(dpi, 300);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFFC8C8C8u);
    ASSERT_TRUE(LoadImageFile(image, dir.Path() + "/b.tif", ".tif", &dpi));
    EXPECT_EQ(dpi, 150);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFFFFFFFu);
}

// Patterns, brush tips and placed pictures take a PSD file's merged image; a damaged one is refused
// with its reason.
TEST(LoadImageFile, PsdFilesGiveTheirMergedImage) {
    ScratchFolder dir;
    auto doc = MakeDocument(5, 3, CMangaLayer::kKind32);
    doc->GetActiveLayer()->tiles32.SetPixel(1, 2, 0xFF102030u);
    CMangaLayer* top = AddLayer(doc.get(), CMangaLayer::kKind32);
    top->tiles32.SetPixel(4, 0, 0xFFC0B0A0u);
    const std::string path = dir.Path() + "/two.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));

    CImage32 image;
    int32_t dpi = 0;
    ASSERT_TRUE(LoadImageFile(image, path, ".psd", &dpi));
    EXPECT_EQ(dpi, 600);
    ASSERT_EQ(image.width, 5);
    ASSERT_EQ(image.height, 3);
    EXPECT_EQ(image.GetPixel(1, 2), 0xFF102030u);
    EXPECT_EQ(image.GetPixel(4, 0), 0xFFC0B0A0u);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, &bytes));
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    TakePictureFailure();
    EXPECT_FALSE(LoadImageFile(image, path, ".psd", &dpi));
    EXPECT_FALSE(TakePictureFailure().empty());
}

// A read that succeeds leaves no failure reason behind, so the message of the next failure carries
// only its own: a 4 x 4 PNG whose text chunk after the pixels lies about its length reads for every
// use of a picture, though libpng gives a reason for the text, and a damaged file read next gives its
// own reason alone.
TEST(LoadImageFile, ASuccessfulReadLeavesNoReason) {
    ScratchFolder dir;
    const std::string lying = dir.Path() + "/lying.png", damaged = dir.Path() + "/damaged.bmp";
    const hostile::Bytes png = hostile::LyingChunkPng(false, 4);
    ASSERT_TRUE(WriteWholeFile(lying, png));
    ASSERT_TRUE(WriteWholeFile(damaged, {'B', 'M', 1, 2, 3}));

    // The reader itself: what libpng says of the text after the pixels is not kept.
    TakePictureFailure();
    {
        CPngDecoder decoder;
        CImage32 image;
        ASSERT_TRUE(decoder.Open(lying));
        ASSERT_TRUE(ReadPngRows32(decoder, &image, nullptr));
    }
    EXPECT_EQ(TakePictureFailure(), "");

    for (const EPictureUse use : {EPictureUse::kBrushTip, EPictureUse::kPattern, EPictureUse::kObjectImage}) {
        SCOPED_TRACE(PictureSizeLimit(use).name);
        // Nor does a reason stay that an earlier failure left unshown.
        SetPictureFailure("PNG: Read Error");
        CImage32 image;
        int32_t dpi = 0;
        ASSERT_TRUE(LoadImageFileFor(use, image, lying, ".png", &dpi));
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.GetPixel(3, 3), 0xFF123456u);
        EXPECT_EQ(TakePictureFailure(), "");
        EXPECT_FALSE(LoadImageFileFor(use, image, damaged, ".bmp", &dpi));
        const std::string own = TakePictureFailure();
        EXPECT_EQ(own.rfind("BMP: ", 0), 0u) << own;
    }

    // A picture object inside a document or layer file.
    CImage32 image;
    ASSERT_TRUE(
        DecodePictureBytes(png.data(), png.size(), "png", EPictureUse::kObjectImage, nullptr, &image));
    EXPECT_EQ(TakePictureFailure(), "");
}

}  // namespace
}  // namespace tavu
