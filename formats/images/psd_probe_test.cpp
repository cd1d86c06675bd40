/*
 * Checks the probes, the merged-image loaders and the thumbnail reader on small PSD files in a
 * scratch folder. Some files are laid out byte by byte through Flat and BuildPsd, so the expected
 * pixels follow from known plane bytes; others are written by SavePsdFile, which checks that
 * writer and reader agree. Refusals are compared by error value and, where a use sets the limit,
 * by the text of the noted reason.
 */
#include "formats/images/psd_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_messages.h"
#include "formats/images/psd_test_util.h"
#include "formats/images/psd_write.h"
#include "image/picture_limits.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using psd_test::Bytes;
using psd_test::FileLayout;
using testing_util::AddLayer;
using testing_util::MakeDocument;

// GoogleTest builds a new fixture for each test, so files of the same name in different tests do
// not meet. Within one test, writing to a name again replaces the file.
class PsdProbeTest : public ::testing::Test {
protected:
    // Uses EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.Path() + "/" + name;
        EXPECT_TRUE(testtools::WriteWholeFile(path, bytes));
        return path;
    }
    // Describes a file of one row, so the planes are simply given one after another: for RGB of
    // width 2, {1, 2, 3, 4, 5, 6} means red 1, 2, green 3, 4 and blue 5, 6. Tests that need more
    // rows change the height afterwards.
    static FileLayout Flat(uint16_t mode, uint16_t channels, int32_t w, const Bytes& planes) {
        FileLayout f;
        f.mode = mode;
        f.channels = channels;
        f.depth = mode == kPsdModeBitmap ? 1 : 8;
        f.width = w;
        f.height = 1;
        // The merged image begins with a two-byte compression code, high byte first; 0 means raw
        // rows.
        f.merged = {0, 0};
        psd_test::PutBytes(&f.merged, planes);
        return f;
    }
    testtools::ScratchFolder dir_;
};

// The grey flag and the depth are checked side by side because they can differ: greyscale with
// alpha still counts as grey, but its picture would have 32 bits.
TEST_F(PsdProbeTest, ProbesReadTheHeaderOnly) {
    const struct {
        const char* what;
        uint16_t mode, channels;
        bool grey;
        int32_t depth;
    } cases[] = {
        {"grey, one channel", kPsdModeGrey, 1, true, 8},
        {"grey with alpha", kPsdModeGrey, 2, true, 32},
        {"bitmap", kPsdModeBitmap, 1, false, 1},
        {"RGB", kPsdModeRgb, 3, false, 32},
        {"indexed", kPsdModeIndexed, 1, false, 32},
    };
    for (const auto& c : cases) {
        FileLayout f;
        f.mode = c.mode;
        f.channels = c.channels;
        f.width = f.height = 1;
        // The probes look no further than the header: nothing else needs to be there.
        Bytes header = psd_test::BuildPsd(f);
        // Cuts away everything after the header, so a probe that read further would fail.
        header.resize(kPsdHeaderSize);
        const std::string path = Write("probe.psd", header);
        EXPECT_EQ(IsPsdGreyscale(path), c.grey) << c.what;
        int32_t depth = 0;
        EXPECT_TRUE(ProbePsdDepth(path, &depth)) << c.what;
        EXPECT_EQ(depth, c.depth) << c.what;
    }
    const std::string other = Write("other.psd", {'G', 'I', 'F', '8', '9', 'a'});
    // A value no probe would give, so the later comparison shows that a refused file leaves it
    // untouched.
    int32_t depth = 77;
    EXPECT_FALSE(IsPsdGreyscale(other));
    EXPECT_FALSE(ProbePsdDepth(other, &depth));
    EXPECT_EQ(depth, 77);
    EXPECT_FALSE(ProbePsdDepth(dir_.Path() + "/missing.psd", &depth));
}

TEST_F(PsdProbeTest, CompositeFollowsTheColourMode) {
    // Entry 4 is spread over the three colour tables at 4, 260 and 516. The indexed file uses
    // entries 4 and 0, and entry 0 stays black.
    Bytes palette(768, 0);
    palette[4] = 0xAA;
    palette[256 + 4] = 0xBB;
    palette[512 + 4] = 0xCC;
    FileLayout indexed = Flat(kPsdModeIndexed, 1, 2, {4, 0});
    indexed.colourData = palette;
    // The last two fields are the pixels expected at x = 0 and x = 1. For the half-transparent
    // RGBA pixel, red 227 at alpha 128 leaves 227 - 127 = 100, and (100 * 255 + 64) / 128 gives
    // 199, or 0xC7.
    const struct {
        const char* what;
        FileLayout file;
        uint32_t first, second;
    } cases[] = {
        {"grey", Flat(kPsdModeGrey, 1, 2, {0x40, 0xFF}), 0xFF404040u, 0xFFFFFFFFu},
        {"grey with alpha", Flat(kPsdModeGrey, 2, 2, {0x40, 0xFF, 0x80, 0}), 0x80404040u, 0x00FFFFFFu},
        // The colours of a partly transparent pixel are matted on white: 227, 177, 127 at half
        // opacity were 199, 100, 0.
        {"RGBA", Flat(kPsdModeRgb, 4, 2, {227, 4, 177, 5, 127, 6, 0x80, 0xFF}), 0x80C76400u, 0xFF040506u},
        {"RGBA transparent", Flat(kPsdModeRgb, 4, 2, {255, 4, 255, 5, 255, 6, 0, 0xFF}), 0u, 0xFF040506u},
        {"RGB", Flat(kPsdModeRgb, 3, 2, {1, 2, 3, 4, 5, 6}), 0xFF010305u, 0xFF020406u},
        {"indexed", indexed, 0xFFAABBCCu, 0xFF000000u},
        // 10 pixels: two bytes a row; the last six bits of the second byte change nothing.
        {"bitmap", Flat(kPsdModeBitmap, 1, 10, {0x80, 0x3F}), 0xFF000000u, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        CImage32 image;
        // Starts as an error, so finding kNone afterwards proves that the loader set it.
        EPsdError error = EPsdError::kDamaged;
        ASSERT_TRUE(LoadPsdComposite32(Write("c.psd", psd_test::BuildPsd(c.file)), &image, &error)) << c.what;
        EXPECT_EQ(error, EPsdError::kNone);
        EXPECT_EQ(image.width, c.file.width) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), c.first) << c.what;
        EXPECT_EQ(image.GetPixel(1, 0), c.second) << c.what;
    }
}

// Saves documents and reads them back, first with layers of two kinds, then with partly
// transparent colours, then as a single grey layer.
TEST_F(PsdProbeTest, CompositeOfWrittenFilesShowsTheDocument) {
    auto doc = MakeDocument(5, 4, CMangaLayer::kKind32);
    doc->GetActiveLayer()->tiles32.SetPixel(2, 3, 0xFF00FF00u);
    // Full ink of 255 in the 8-bit layer must come out as opaque black at that pixel.
    AddLayer(doc.get(), CMangaLayer::kKind8)->tiles8.SetPixel(0, 0, 255);
    const std::string layered = dir_.Path() + "/layered.psd";
    ASSERT_TRUE(SavePsdFile(layered, doc.get(), {}, nullptr, nullptr, nullptr));
    CImage32 image;
    ASSERT_TRUE(LoadPsdComposite32(layered, &image));
    EXPECT_EQ(image.GetPixel(2, 3), 0xFF00FF00u);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(4, 0) >> 24, 0u) << "transparency kept";
    // Partly transparent colours come back from their matte on white within a level.
    CImage32 partial;
    // The lower the opacity, the fewer levels the matted colour keeps, so the range runs from
    // nearly opaque down to a quarter.
    for (uint32_t a : {254u, 214u, 128u, 124u, 64u}) {
        auto glass = MakeDocument(3, 1, CMangaLayer::kKind32);
        // The alpha byte is zero here and is filled in from the loop's opacity.
        const uint32_t colours[] = {0x00251580u, 0x001508F0u, 0x00808080u};
        for (int32_t x = 0; x < 3; ++x) glass->GetActiveLayer()->tiles32.SetPixel(x, 0, a << 24 | colours[x]);
        AddLayer(glass.get(), CMangaLayer::kKind32);  // a second layer: the file has layers
        ASSERT_TRUE(SavePsdFile(layered, glass.get(), {}, nullptr, nullptr, nullptr));
        ASSERT_TRUE(LoadPsdComposite32(layered, &partial));
        for (int32_t x = 0; x < 3; ++x) {
            const uint32_t got = partial.GetPixel(x, 0), want = a << 24 | colours[x];
            // The alpha must come back exactly; only the colours are given a tolerance.
            EXPECT_EQ(got >> 24, a);
            // The file keeps a colour at a's opacity to 255 / a levels: half of that, and the rounding.
            const int32_t bound = 1 + 128 / int32_t(a);
            // With whole-number division the tolerance is 1 level at an opacity of 254, 2 at 128
            // and 3 at 64.
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int32_t((got >> shift) & 255), int32_t((want >> shift) & 255), bound) << a << " " << x;
        }
    }

    auto grey = MakeDocument(3, 2, CMangaLayer::kKind8);
    // An ink of 55 is grey 255 - 55 = 200, or 0xC8, in the 32-bit image.
    grey->GetActiveLayer()->tiles8.SetPixel(1, 1, 55);
    const std::string flat = dir_.Path() + "/grey.psd";
    ASSERT_TRUE(SavePsdFile(flat, grey.get(), {}, nullptr, nullptr, nullptr));
    ASSERT_TRUE(LoadPsdComposite32(flat, &image));
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFC8C8C8u) << "opaque grey of the inverted ink";
}

// Each call passes null for the image of the other depth, which the reader must accept.
TEST_F(PsdProbeTest, MonoReaderFillsOnlyTheImageOfTheFilesDepth) {
    CImage8 grey;
    CImage1 bits;
    // Grey levels turn into ink: 0, 200 and 255 become 255, 55 and 0.
    ASSERT_TRUE(LoadPsdMono(Write("g.psd", psd_test::BuildPsd(Flat(kPsdModeGrey, 1, 3, {0, 200, 255}))), &grey,
                            nullptr));
    EXPECT_EQ(grey.GetPixel(0, 0), 255);
    EXPECT_EQ(grey.GetPixel(1, 0), 55);
    EXPECT_EQ(grey.GetPixel(2, 0), 0);

    // With the leftmost pixel in the highest bit, 0x81 sets pixels 0 and 7, and 0x40 in the second
    // byte sets pixel 9. This catches a missing bit reversal as well as a row mask that is too
    // narrow.
    ASSERT_TRUE(LoadPsdMono(Write("b.psd", psd_test::BuildPsd(Flat(kPsdModeBitmap, 1, 10, {0x81, 0x40}))), nullptr,
                            &bits));
    EXPECT_EQ(bits.width, 10);
    EXPECT_EQ(bits.GetPixel(0, 0), 1);
    EXPECT_EQ(bits.GetPixel(7, 0), 1);
    EXPECT_EQ(bits.GetPixel(8, 0), 0);
    EXPECT_EQ(bits.GetPixel(9, 0), 1);

    EPsdError error = EPsdError::kNone;
    // Refused for its second channel, although its mode is greyscale; the RGB file below is
    // refused for its mode.
    EXPECT_FALSE(LoadPsdMono(Write("ga.psd", psd_test::BuildPsd(Flat(kPsdModeGrey, 2, 1, {1, 2}))), &grey, nullptr,
                             &error))
        << "grey with alpha is not a plain plane";
    EXPECT_FALSE(LoadPsdMono(Write("rgb.psd", psd_test::BuildPsd(Flat(kPsdModeRgb, 3, 1, {1, 2, 3}))), &grey, nullptr));
}

TEST_F(PsdProbeTest, ThumbnailResourceRawOrThroughTheDecoder) {
    auto doc = MakeDocument(50, 40, CMangaLayer::kKind32);
    // The thumbnail's size differs from the document's, so the test can tell whether the header's
    // size and the picture's size are kept apart.
    CImage32 thumb(3, 2);
    thumb.Fill(0xFF102030u);
    const std::string path = dir_.Path() + "/t.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, &thumb, nullptr, nullptr));
    CImage32 image;
    int32_t w = 0, h = 0;
    // Without a decoder the reader can fill the image only from raw rows, so success shows that
    // raw rows were written.
    ASSERT_TRUE(ReadPsdThumbnail(path, &image, &w, &h, nullptr));
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFF102030u);

    // JPEG data goes to the decoder; without one there is no thumbnail.
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, &thumb,
                            [](const CImage32&, uint8_t** block, int32_t* size) {
                                *block = static_cast<uint8_t*>(std::malloc(3));
                                (*block)[0] = 1, (*block)[1] = 2, (*block)[2] = 3;
                                *size = 3;
                                return true;
                            },
                            nullptr));
    // The JPEG block is passed over when there is no decoder, and nothing else in the file can
    // fill the image.
    EXPECT_FALSE(ReadPsdThumbnail(path, &image, &w, &h, nullptr));
    // Static, so that the lambda can use it without a capture: only a lambda without captures
    // converts to the plain function pointer the reader takes.
    static Bytes seen;
    EXPECT_TRUE(ReadPsdThumbnail(path, &image, &w, &h, [](CImage32*, const uint8_t* bytes, int32_t n) {
        seen.assign(bytes, bytes + n);
        return true;
    }));
    // The bytes are not a real JPEG. What counts is that the decoder gets exactly the block that
    // was saved, with neither the record ahead of it nor padding after it.
    EXPECT_EQ(seen, (Bytes{1, 2, 3}));

    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));
    // Reset, so that the width found below must come from this call and not from an earlier one.
    w = h = 0;
    EXPECT_FALSE(ReadPsdThumbnail(path, &image, &w, &h, nullptr));
    EXPECT_EQ(w, 50) << "the size is reported without a thumbnail";
}

// Read for a use, a PSD file larger than the use may take is refused with a reason that names the
// use, as every other reader's does, however far it is within what the format allows; only a size
// the format cannot hold gets the format's own text. A picture as wide as the use allows is read.
TEST_F(PsdProbeTest, ARefusalNamesTheUseThePictureIsTooLargeFor) {
    // Some cases exceed the limit on both sides, while 4097 x 1 and 1 x 8193 exceed it on a single
    // side with few pixels, so a check of the pixel count alone would not do.
    const struct {
        EPictureUse use;
        int32_t width, height;
    } cases[] = {
        {EPictureUse::kBrushTip, 8000, 8000},   {EPictureUse::kBrushTip, 4097, 1},
        {EPictureUse::kPattern, 8000, 8000},    {EPictureUse::kPattern, 1, 8193},
        {EPictureUse::kPreview, 9000, 9000},    {EPictureUse::kObjectImage, 12000, 12000},
        {EPictureUse::kObjectImage, 30000, 30000},
    };
    const std::string formatText = PsdErrorText(EPsdError::kSize);
    // Loads one file for one use and hands back the reason noted on the way. The failure scope is
    // opened before the load, so each call collects its own reason.
    auto read = [&](EPictureUse use, const std::string& path, std::string* why) {
        CImage32 image;
        int32_t dpi = 0;
        CPictureFailureScope failure;
        const bool loaded = LoadImageFileFor(use, image, path, ".psd", &dpi);
        *why = failure.Take();
        return loaded;
    };
    for (const auto& c : cases) {
        // The limit is asked for and not written out, so the expected text and the size that must
        // still fit follow it when it changes.
        const TPictureSizeLimit limit = PictureSizeLimit(c.use);
        SCOPED_TRACE(std::string(limit.name) + ", " + std::to_string(c.width) + " x " + std::to_string(c.height));
        // The header says the size; the refusal comes before the pixels would be read.
        FileLayout over = Flat(kPsdModeRgb, 3, c.width, {});
        // The file holds a compression code but no pixels. If the data were checked before the
        // size, the reason would speak of damage.
        over.height = c.height;
        std::string why;
        EXPECT_FALSE(read(c.use, Write("over.psd", psd_test::BuildPsd(over)), &why));
        EXPECT_EQ(why, "PSD: the picture (" + std::to_string(c.width) + " x " + std::to_string(c.height) +
                           " pixels) is larger than " + limit.name + " may be");

        // One pixel wider than the format allows: this is refused with the header, before the use
        // is considered, so the text is the same for every use.
        FileLayout format = Flat(kPsdModeRgb, 3, kPsdMaxSide + 1, {});
        EXPECT_FALSE(read(c.use, Write("format.psd", psd_test::BuildPsd(format)), &why));
        EXPECT_EQ(why, formatText);

        // A use may allow more than the format can hold, so the smaller of the two is the widest
        // file that can be read.
        const int32_t side = std::min(limit.side, kPsdMaxSide);
        EXPECT_TRUE(read(c.use, Write("fits.psd", psd_test::BuildPsd(Flat(kPsdModeRgb, 3, side, Bytes(3 * side, 9)))),
                         &why))
            << why;
    }

    // The grey and bilevel reader of patterns gives the same reason.
    CPictureUseScope pattern(EPictureUse::kPattern);
    // LoadPsdMono has no parameter for the use, so the scope opened above supplies it.
    FileLayout grey = Flat(kPsdModeGrey, 1, 8000, {});
    grey.height = 8000;
    CImage8 plane;
    EPsdError error = EPsdError::kNone;
    CPictureFailureScope failure;
    EXPECT_FALSE(LoadPsdMono(Write("grey.psd", psd_test::BuildPsd(grey)), &plane, nullptr, &error));
    EXPECT_EQ(error, EPsdError::kTooLargeForUse);
    // The error value alone would give the general sentence; the noted reason must come through
    // with the size and the use.
    EXPECT_EQ(PsdRefusalText(error), "PSD: the picture (8000 x 8000 pixels) is larger than a pattern may be");
}

// Each file fails at a different check, and the error value shows which one answered.
TEST_F(PsdProbeTest, ReadersRefuseDamageAndOversizeWithoutAllocatingForIt) {
    CImage32 image;
    EPsdError error = EPsdError::kNone;
    FileLayout huge = Flat(kPsdModeRgb, 3, 30000, {});
    huge.height = 30000;
    // Compression code 1, PackBits, with no data behind it. The expected error shows that the size
    // limit answers before the absent data do.
    huge.merged = {0, 1};
    EXPECT_FALSE(LoadPsdComposite32(Write("huge.psd", psd_test::BuildPsd(huge)), &image, &error));
    EXPECT_EQ(error, EPsdError::kTooLargeForUse);
    // This size passes the limit, so the absent data must be what is noticed. By
    // PackBitsMinimumInput a row of 8000 bytes takes at least 63 * 2 = 126 bytes, so 4000 rows
    // need 504000.
    FileLayout tall = Flat(kPsdModeGrey, 1, 8000, {});
    tall.height = 4000;
    tall.merged = {0, 1};
    EXPECT_FALSE(LoadPsdComposite32(Write("tall.psd", psd_test::BuildPsd(tall)), &image, &error));
    EXPECT_EQ(error, EPsdError::kDamaged);
    FileLayout zip = Flat(kPsdModeRgb, 3, 2, {1, 2, 3, 4, 5, 6});
    // Changes the low byte of the compression code to 2, one of the ZIP codes; the six pixel bytes
    // stay, so the file is not too short.
    zip.merged[1] = 2;
    EXPECT_FALSE(LoadPsdComposite32(Write("zip.psd", psd_test::BuildPsd(zip)), &image, &error));
    EXPECT_EQ(error, EPsdError::kCompression);
    // Six bytes are the right amount for one RGB pixel at 16 bits a channel, which leaves the
    // depth as the only reason to refuse.
    FileLayout deep = Flat(kPsdModeRgb, 3, 1, Bytes(6, 0));
    deep.depth = 16;
    EXPECT_FALSE(LoadPsdComposite32(Write("deep.psd", psd_test::BuildPsd(deep)), &image, &error));
    EXPECT_EQ(error, EPsdError::kDepth);
    FileLayout cut = Flat(kPsdModeRgb, 3, 4, Bytes(12, 0));
    Bytes bytes = psd_test::BuildPsd(cut);
    // Leaves nine of the twelve raw bytes that three planes of four pixels need.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(LoadPsdComposite32(Write("cut.psd", bytes), &image, &error));
    EXPECT_EQ(error, EPsdError::kDamaged);
}

}  // namespace
}  // namespace tavu
