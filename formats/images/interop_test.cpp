// Pictures exchanged with other programs: every file the writers make is read back by Pillow and by
// ImageMagick with its size and pixels (within the format's precision), and files those programs
// (or a script, for layouts they do not write) make of every kind open with their pixels, or are
// refused with a reason. testdata/interop.py drives Pillow and ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/parallel_for.h"
#include "image/test_fixture_path.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

// Debian's Python, which carries Pillow, before whatever python3 the path finds first.
std::string Python() {
    // The probe starts a process, so its answer is kept in a static and it runs once per test
    // program. The bare python3 is taken without a check here; ToolsPresent asks it for Pillow
    // again.
    static const std::string python = CommandWorks("/usr/bin/python3 -c 'import PIL'") ? "/usr/bin/python3" : "python3";
    return python;
}

// The path is quoted so that the shell keeps a name with spaces as one argument. Callers append a
// space and the script's own arguments.
std::string Script() { return Python() + " '" + TestFixturePath("testdata/interop.py") + "'"; }

// False makes the tests skip rather than fail. Either place for convert is enough.
bool ToolsPresent() {
    return CommandWorks(Python() + " -c 'import PIL'") &&
           (CommandWorks("/usr/bin/convert -version") || CommandWorks("convert -version"));
}

// "W H\n" and RGBA bytes, as interop.py writes them; false for "refuse" or a missing file.
struct Rgba {
    int32_t width = 0, height = 0;
    // Four bytes a pixel, rows following one another without padding.
    std::vector<uint8_t> bytes;
    // Turns R, G, B, A bytes into 0xAARRGGBB: 10 20 30 FF (hex) becomes 0xFF102030. There is no
    // bounds check, so x and y must lie within width and height.
    uint32_t At(int32_t x, int32_t y) const {
        const uint8_t* p = bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

bool ReadRgba(const std::string& path, Rgba* out) {
    std::vector<uint8_t> f;
    if (!ReadWholeFile(path, &f)) return false;
    const std::string text(f.begin(), f.end());
    // Only the first newline ends the header; later bytes of the same value are pixel data.
    // "refuse" has no newline and so gives false.
    const size_t nl = text.find('\n');
    if (nl == std::string::npos) return false;
    std::istringstream head(text.substr(0, nl));
    if (!(head >> out->width >> out->height)) return false;
    out->bytes.assign(f.begin() + long(nl) + 1, f.end());
    // The exact length is required, since At relies on it for every pixel inside the size. On
    // false, out may already hold a size or bytes and must not be used.
    return out->bytes.size() == size_t(out->width) * size_t(out->height) * 4;
}

// The largest difference over the four channels, alpha included: 0xFF102030 against 0xFF132030
// gives 3. The channels become int before the subtraction, so a negative difference does not wrap.
int ChannelDifference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int s = 0; s < 32; s += 8) most = std::max(most, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return most;
}

// Compares an image with the expected pixels; a fully transparent pixel matches any colour.
void ExpectPixels(const std::string& what, const Rgba& expected, const std::function<uint32_t(int, int)>& actual,
                  int32_t width, int32_t height, int tolerance) {
    // The sizes come first because At finds a row by expected.width. A failed ASSERT leaves this
    // function only; the caller carries on with its next step.
    ASSERT_EQ(width, expected.width) << what;
    ASSERT_EQ(height, expected.height) << what;
    int worst = 0, wx = 0, wy = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t e = expected.At(x, y), a = actual(x, y);
            // Both alphas must be 0 for the colour to be ignored. A transparent pixel against an
            // opaque one still counts, with a difference of 255.
            const int d = (e >> 24) == 0 && (a >> 24) == 0 ? 0 : ChannelDifference(e, a);
            // Only a strictly greater difference replaces the last, so the message names the first
            // of the worst pixels in row order.
            if (d > worst) worst = d, wx = x, wy = y;
        }
    // One check after the loops gives a single message per picture instead of one for each wrong
    // pixel.
    EXPECT_LE(worst, tolerance) << what << ": pixel " << wx << "," << wy << std::hex << " expected "
                                << expected.At(wx, wy) << " got " << actual(wx, wy);
}

// One line of the script's list. ext includes its dot: it is appended to the file name and also
// handed to the loader.
struct Case {
    std::string name, ext;
    int tolerance = 0;
};

std::vector<Case> ForeignCases() {
    std::vector<uint8_t> out;
    std::vector<Case> cases;
    // A script that fails gives an empty list, which the test's minimum count then reports.
    if (!RunFilter(Script() + " cases", {}, &out)) return cases;
    std::istringstream lines(std::string(out.begin(), out.end()));
    // Fields are split at white space, so a name or extension cannot contain any. Reading stops at
    // the first line that does not fit.
    Case c;
    while (lines >> c.name >> c.ext >> c.tolerance) cases.push_back(c);
    return cases;
}

TEST(PictureInterop, FilesOfOtherProgramsOpenWithTheirPixelsOrAReason) {
    if (!ToolsPresent()) GTEST_SKIP() << "Pillow (python3-pil) and ImageMagick are needed";
    ScratchFolder dir;
    const std::vector<Case> cases = ForeignCases();
    ASSERT_GE(cases.size(), 30u);
    int refused = 0;
    for (const Case& c : cases) {
        const std::string path = dir.Path() + "/" + c.name + c.ext;
        // The script makes two files: the picture at path, and what to expect of it at path +
        // ".expect".
        ASSERT_TRUE(CommandWorks(Script() + " make " + c.name + " " + path)) << c.name;
        std::vector<uint8_t> expectFile;
        ASSERT_TRUE(ReadWholeFile(path + ".expect", &expectFile)) << c.name;
        CImage32 image;
        int32_t dpi = 0;
        // The result is dropped on purpose: a reason left by an earlier call must not be taken for
        // this file's.
        TakePictureFailure();
        const bool loaded = LoadImageFile(image, path, c.ext, &dpi);
        const std::string reason = TakePictureFailure();
        // The whole file must be this word, without a newline; anything else is read as a size and
        // pixels.
        if (std::string(expectFile.begin(), expectFile.end()) == "refuse") {
            ++refused;
            EXPECT_FALSE(loaded) << c.name;
            // A refusal without a reason is a failure too.
            EXPECT_FALSE(reason.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(loaded) << c.name << ": " << reason;
        Rgba expected;
        ASSERT_TRUE(ReadRgba(path + ".expect", &expected)) << c.name;
        ExpectPixels(c.name, expected, [&](int x, int y) { return image.GetPixel(x, y); }, image.width, image.height,
                     c.tolerance);
        if (c.ext == ".png") {
            // The document reader of colour files gives the same pixels as the loader.
            CPngDecoder decoder;
            ASSERT_TRUE(decoder.Open(path));
            CImageTile32 plane;
            ASSERT_TRUE(ReadPngTiles32(decoder, &plane, nullptr)) << c.name;
            ExpectPixels(c.name + " (tiles)", expected, [&](int x, int y) { return plane.GetPixel(x, y); },
                         int32_t(plane.width), int32_t(plane.height), c.tolerance);
        }
    }
    // Tied to the script's list: adding or removing a refused case there means changing this
    // number.
    EXPECT_EQ(refused, 3);
}

// A 37 x 23 source: a gradient with transparent and half-transparent pixels, a grey ramp and a
// bilevel pattern of 37 pixels a row (not a whole number of bytes).
struct Sources {
    CImageTile32 colour;
    CImageTile8 grey;
    CImageTile1 bits;
    CImage32 image;
    Sources() {
        colour.Resize(37, 23);
        grey.Resize(37, 23);
        bits.Resize(37, 23);
        image.Resize(37, 23);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                // Transparent wins over half-transparent. Pixel (0,0) gets 0; (1,3), with sum 4
                // and product 3, gets 128; (1,1) gets 255.
                const uint32_t alpha = (x + y) % 11 == 0 ? 0 : (x * y) % 7 == 3 ? 128 : 255;
                // Red reaches 36 * 7 = 252 and green 22 * 11 = 242, so both fit their byte. Blue
                // would reach 792 and needs the remainder to stay out of green.
                const uint32_t c = alpha << 24 | uint32_t(x * 7) << 16 | uint32_t(y * 11) << 8 | uint32_t(x * y % 256);
                colour.SetPixel(x, y, c);
                image.SetPixel(x, y, c);
                grey.SetPixel(x, y, uint8_t((x * 7 + y * 3) % 256));
                bits.SetPixel(x, y, (x * 3 + y) % 5 == 0);
            }
    }
};

// Blends each channel with white, rounded to nearest, and makes the result opaque. Alpha 0 gives
// 255, alpha 255 leaves the channel as it is, and a channel of 0 at alpha 128 gives (255 * 127 +
// 127) / 255 = 127.
uint32_t OverWhite(uint32_t c) {
    const uint32_t a = c >> 24;
    uint32_t out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) out |= (((c >> s) & 255) * a + 255 * (255 - a) + 127) / 255 << s;
    return out;
}

// The product copies v into the three colour channels: 0x40 becomes 0xFF404040. v must not exceed
// 255, or it would carry into the next channel.
uint32_t Grey(uint32_t v) { return 0xFF000000u | v * 0x010101u; }

struct Written {
    const char* name;
    const char* ext;
    std::function<bool(const std::string&)> write;
    // Asked only after write has succeeded, so it may depend on what write leaves behind, as the
    // JPEG cases do.
    std::function<uint32_t(int, int)> expected;
    int tolerance;
};

// Each file written, then read by Pillow and by ImageMagick with the pixels expected.
void ExpectOthersReadAlike(const std::string& folder, const std::vector<Written>& cases, int32_t width, int32_t height) {
    for (const Written& w : cases) {
        const std::string path = folder + "/" + w.name + w.ext;
        ASSERT_TRUE(w.write(path)) << w.name << ": " << TakePictureFailure();
        for (const char* reader : {"read-pil", "read-im"}) {
            // Each reader has its own output file, so one cannot pass on the other's result.
            const std::string out = path + "." + reader;
            ASSERT_TRUE(CommandWorks(Script() + " " + reader + " " + path + " " + out)) << w.name << " " << reader;
            Rgba read;
            ASSERT_TRUE(ReadRgba(out, &read)) << w.name << " " << reader;
            Rgba expected;
            expected.width = width;
            expected.height = height;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const uint32_t e = w.expected(x, y);
                    // The byte order At reads back: red, green, blue, alpha.
                    expected.bytes.insert(expected.bytes.end(),
                                          {uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e), uint8_t(e >> 24)});
                }
            ExpectPixels(std::string(w.name) + " in " + reader, expected, [&](int x, int y) { return read.At(x, y); },
                         read.width, read.height, w.tolerance);
        }
    }
}

TEST(PictureInterop, EveryFileWeWriteOpensInPillowAndImageMagick) {
    if (!ToolsPresent()) GTEST_SKIP() << "Pillow (python3-pil) and ImageMagick are needed";
    ScratchFolder dir;
    // The lambdas below hold this and the other locals by reference, so these must outlive the
    // call that runs the cases.
    const Sources s;
    // JPEG is lossy: the other decoders must see what ours sees.
    CImage32 jpegBack;
    auto colour = [&](int x, int y) { return s.colour.GetPixel(x, y); };
    // The 24-bit PNG is expected to keep the stored colour and drop alpha, unlike the 24-bit TIFF
    // and BMP, which are expected blended over white.
    auto opaque = [&](int x, int y) { return 0xFF000000u | s.colour.GetPixel(x, y); };
    auto flat = [&](int x, int y) { return OverWhite(s.colour.GetPixel(x, y)); };
    // The grey tile runs opposite to light: a stored 0 is expected as white 255, and 200 as 55.
    auto grey = [&](int x, int y) { return Grey(255u - s.grey.GetPixel(x, y)); };
    // A set bit is expected as black.
    auto bits = [&](int x, int y) { return s.bits.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu; };
    // The JPEG source is opaque from the start, so alpha plays no part in that comparison.
    CImage32 flattened(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) flattened.SetPixel(x, y, flat(x, y));
    const std::vector<Written> cases = {
        {"tiff24", ".tif", [&](const std::string& p) { return SaveTiffTiles24(s.colour, 300, p, nullptr); }, flat, 0},
        {"tiff8", ".tif", [&](const std::string& p) { return SaveTiffTiles8(s.grey, 300, p, nullptr); }, grey, 0},
        {"tiff1", ".tif", [&](const std::string& p) { return SaveTiffTiles1(s.bits, 300, p, nullptr); }, bits, 0},
        {"bmp24", ".bmp", [&](const std::string& p) { return SaveBmpTiles24(s.colour, p, 300, nullptr); }, flat, 1},
        {"bmp8", ".bmp", [&](const std::string& p) { return SaveBmpTiles8(s.grey, p, 300, nullptr); }, grey, 0},
        {"bmp1", ".bmp", [&](const std::string& p) { return SaveBmpTiles1(s.bits, p, 300, nullptr); }, bits, 0},
        {"tga", ".tga", [&](const std::string& p) { return s.image.SaveTga(p); }, colour, 0},
        {"png32", ".png", [&](const std::string& p) { return SavePngTiles32(p, s.colour, nullptr); }, colour, 0},
        {"png24", ".png", [&](const std::string& p) { return SavePngTiles24(p, s.colour, nullptr); }, opaque, 0},
        {"png8", ".png", [&](const std::string& p) { return SavePngTiles8(p, s.grey, nullptr); }, grey, 0},
        {"png1", ".png", [&](const std::string& p) { return SavePngTiles1(p, s.bits, nullptr); }, bits, 0},
        {"jpeg", ".jpg", [&](const std::string& p) { return SaveJpegFile(&flattened, p, 90) && LoadJpegFile(jpegBack, p); },
         [&](int x, int y) { return jpegBack.GetPixel(x, y); }, 2},
    };
    ExpectOthersReadAlike(dir.Path(), cases, 37, 23);
}

// Large enough that the writers' threads make the file in pieces: PNG's zlib stream in blocks
// compressed side by side, JPEG in stripes joined by restart markers, TGA's rows a piece at a time.
TEST(PictureInterop, PicturesWrittenOnSeveralThreadsOpenEqual) {
    if (!ToolsPresent()) GTEST_SKIP() << "Pillow (python3-pil) and ImageMagick are needed";
    struct ThreadCount {
        ThreadCount() { SetWorkerThreadCount(4); }
        // Runs on every way out, a failed ASSERT included, so later tests do not inherit the four
        // threads.
        ~ThreadCount() { SetWorkerThreadCount(1); }
    } threads;
    // A JPEG stripe here is 2^20 / (1200 * 4 * 16) = 13 unit rows, or 208 pixel rows, so 400 rows
    // make two stripes and one restart marker. At 208 rows or fewer the joining would go untested.
    constexpr int32_t w = 1200, h = 400;
    CImageTile32 plane;
    plane.Resize(w, h);
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The multiplication wraps in 32 bits and scatters neighbouring values, so green
            // changes abruptly along a row while red and blue stay smooth.
            const uint32_t v = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 97u);
            // Alpha is 128 or 255 and never 0, since ExpectPixels would ignore the colour of a
            // transparent pixel.
            const uint32_t c = (x + y) % 13 == 0 ? 0x80000000u : 0xFF000000u;
            // x / 5 is at most 239 and fits red's byte; y goes up to 399 and is masked to stay out
            // of green.
            plane.SetPixel(x, y, c | uint32_t(x / 5) << 16 | (v >> 20 & 0xFF) << 8 | uint32_t(y & 0xFF));
            image.SetPixel(x, y, 0xFF000000u | plane.GetPixel(x, y));
        }
    ScratchFolder dir;
    CImage32 jpegBack;
    ExpectOthersReadAlike(
        dir.Path(),
        {{"png32", ".png", [&](const std::string& p) { return SavePngTiles32(p, plane, nullptr); },
          [&](int x, int y) { return plane.GetPixel(x, y); }, 0},
         {"tga", ".tga", [&](const std::string& p) { return image.SaveTga(p); },
          [&](int x, int y) { return image.GetPixel(x, y); }, 0},
         {"jpeg", ".jpg", [&](const std::string& p) { return SaveJpegFile(&image, p, 90) && LoadJpegFile(jpegBack, p); },
          [&](int x, int y) { return jpegBack.GetPixel(x, y); }, 2}},
        w, h);
}

}  // namespace
}  // namespace tavu
