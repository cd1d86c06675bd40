// PSD files against independent readers and writers: the files psd-tools and ImageMagick made (in
// psd_fixtures/, with what psd-tools or ImageMagick found in them) open with the same pixels or are
// refused with the reason, and every kind of file the writer makes reads back in psd-tools and
// ImageMagick as the document holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "document/document_test_util.h"
#include "document/manga_engine.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_probe.h"
#include "formats/images/psd_write.h"
#include "image/test_fixture_path.h"
#include "image/thumbnail_jpeg.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using testing_util::AddLayer;
using testing_util::CanvasPixel;
using testing_util::MakeDocument;

// Lower-case digits, as in the expected texts, since accounts are compared as text. An empty block
// becomes "-", because Parse splits lines at blanks and an empty value would vanish from its line.
std::string Hex(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return "-";
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::vector<uint8_t> Unhex(const std::string& text) {
    std::vector<uint8_t> out;
    if (text == "-") return out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// Appends the pixel as red, green, blue, alpha: 0x80102030 becomes the bytes 10 20 30 80.
void PutRgba(std::vector<uint8_t>* out, uint32_t p) {
    out->insert(out->end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
}

// The reverse of PutRgba, where i counts pixels and not bytes: pixel 2 is read from bytes 8 to 11.
// It does not check the range, so callers compare the size first.
uint32_t Rgba(const std::vector<uint8_t>& bytes, size_t i) {
    return uint32_t(bytes[i * 4 + 3]) << 24 | uint32_t(bytes[i * 4]) << 16 | uint32_t(bytes[i * 4 + 1]) << 8 |
           bytes[i * 4 + 2];
}

// One reader's account of a file: "key value..." lines.
struct Description {
    std::vector<std::vector<std::string>> lines;
    // Returns copies of the matching lines in their order, with the key still at index 0, so the
    // first value is at 1. CheckFixture relies on the order to pair the i-th "record" with the
    // i-th "pixels".
    std::vector<std::vector<std::string>> Lines(const std::string& key) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& l : lines)
            if (!l.empty() && l[0] == key) out.push_back(l);
        return out;
    }
    // Blanks end a token, so a value cannot hold one; the accounts give names and pixels as hex
    // for this. Empty lines are dropped.
    static Description Parse(const std::string& text) {
        Description d;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<std::string> tokens;
            std::string t;
            while (words >> t) tokens.push_back(t);
            if (!tokens.empty()) d.lines.push_back(tokens);
        }
        return d;
    }
};

// --- Files of other programs ---

void CheckFixture(const std::string& path, const Description& expect) {
    SCOPED_TRACE(path);
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    EPsdError error = EPsdError::kNone;
    const bool opened = LoadPsdLayered(path, doc.get(), false, false, nullptr, &error);
    CImage32 composite;
    EPsdError compositeError = EPsdError::kNone;
    const bool composed = LoadPsdComposite32(path, &composite, &compositeError);
    // A "refuse" line names the reason and ends the check. An unknown word makes `at` throw, which
    // fails the test.
    if (!expect.Lines("refuse").empty()) {
        const std::map<std::string, EPsdError> reasons = {{"compression", EPsdError::kCompression},
                                                          {"depth", EPsdError::kDepth}};
        const EPsdError reason = reasons.at(expect.Lines("refuse")[0][1]);
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, reason);
        // Only an unreadable depth has to stop the merged image as well; for the other reason the
        // test asks nothing of it.
        if (reason == EPsdError::kDepth) {
            EXPECT_FALSE(composed);
        }
        return;
    }
    ASSERT_TRUE(opened) << int(error);
    ASSERT_TRUE(composed) << int(compositeError);
    // The tokens are "size", width, height, "mode" and the mode, which is why the mode is read
    // from index 4 further down.
    const auto size = expect.Lines("size")[0];
    const int32_t w = std::stoi(size[1]), h = std::stoi(size[2]);
    EXPECT_EQ(doc->width, w);
    EXPECT_EQ(doc->height, h);
    const auto records = expect.Lines("record");
    const auto pixels = expect.Lines("pixels");
    if (!records.empty()) {
        ASSERT_EQ(doc->GetLayerCount(), int32_t(records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            // Values stand behind their labels: 1 to 4 are left, top, right and bottom, then name
            // at 6, opacity 8, visible 10, clip 12, protect 14 and blend key 16.
            const auto& r = records[i];
            const CMangaLayer& layer = *doc->GetLayerAt(int32_t(i));
            EXPECT_EQ(layer.kind, CMangaLayer::kKind32);
            // A "-" for the name leaves the properties out of the check; the rectangle and the
            // pixels are still compared.
            if (r[6] != "-") {
                const std::vector<uint8_t> name = Unhex(r[6]);
                EXPECT_EQ(layer.prop.name, std::string(name.begin(), name.end())) << i;
                EXPECT_EQ(layer.prop.alpha, std::stoi(r[8])) << i;
                EXPECT_EQ(layer.prop.visible, r[10] == "1") << i;
                EXPECT_EQ(layer.prop.clipping, r[12] == "1") << i;
                EXPECT_EQ(layer.prop.protectAlpha, r[14] == "1") << i;
                // Keys the program draws the same way take their mode; the others open as normal.
                const std::map<std::string, uint8_t> modes = {{"mul", 1}, {"lddg", 2}};
                EXPECT_EQ(layer.prop.mode, modes.count(r[16]) ? modes.at(r[16]) : 0) << i << " " << r[16];
            }
            // Canvas positions, right and bottom exclusive. An empty rectangle goes with "-",
            // which Unhex turns into no bytes, so the size check holds for it too.
            const int32_t left = std::stoi(r[1]), top = std::stoi(r[2]), right = std::stoi(r[3]);
            const int32_t bottom = std::stoi(r[4]);
            const std::vector<uint8_t> rgba = Unhex(pixels[i][1]);
            ASSERT_EQ(rgba.size(), size_t(right - left) * size_t(bottom - top) * 4) << i;
            size_t k = 0;
            int32_t wrong = 0;
            for (int32_t y = top; y < bottom; ++y) {
                for (int32_t x = left; x < right; ++x, ++k) {
                    const uint32_t want = Rgba(rgba, k), got = CanvasPixel(layer, x, y);
                    // A fully transparent pixel may keep any colour.
                    const bool same = (want >> 24) == 0 ? (got >> 24) == 0 : got == want;
                    // Reports the first three wrong pixels of a layer and goes on silently, so one
                    // shifted layer does not flood the output.
                    if (!same && wrong++ < 3) ADD_FAILURE() << "layer " << i << " at " << x << "," << y << ": "
                                                            << std::hex << got << " want " << want;
                }
            }
        }
    }
    const auto planes = expect.Lines("plane");
    if (!planes.empty()) {
        const int32_t mode = std::stoi(size[4]);
        std::vector<std::vector<uint8_t>> p;
        for (const auto& plane : planes) p.push_back(Unhex(plane[1]));
        // Bitmap rows are padded to whole bytes, so a width of 10 takes 2 bytes a row; the other
        // modes take a byte a pixel in each plane.
        const int64_t rowBytes = mode == kPsdModeBitmap ? (w + 7) / 8 : w;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                uint32_t want;
                if (mode == kPsdModeBitmap) {
                    // The leftmost pixel is the highest bit: x = 9 is bit 6 of the row's second
                    // byte. A set bit is black.
                    const bool ink = (p[0][size_t(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1;
                    want = ink ? 0xFF000000u : 0xFFFFFFFFu;
                } else if (mode == kPsdModeGrey) {
                    // The factor repeats the grey level in all three channels: 0x37 becomes
                    // 0x373737.
                    want = 0xFF000000u | uint32_t(p[0][i]) * 0x010101u;
                } else if (p.size() > 3 && p[3][i] < 255) {
                    // A partly transparent merged pixel is matted on white: the white comes off as
                    // psd-tools takes it off, to within a level.
                    const uint32_t got = composite.GetPixel(x, y);
                    const double a = p[3][i] / 255.0;
                    ASSERT_EQ(got >> 24, p[3][i]) << x << "," << y;
                    for (int c = 0; c < 3 && a > 0; ++c) {
                        // The file holds m = c * a + 1 - a, so c = (m + a - 1) / a. Level 191 at
                        // alpha 128 gives (0.749 + 0.502 - 1) / 0.502 = 0.5, or 127.5 of 255. The
                        // clamp takes up rounding that would leave the range 0 to 1. At alpha 0
                        // the loop does not run, as there is no colour to recover.
                        const double v = std::clamp((p[size_t(c)][i] / 255.0 + a - 1) / a, 0.0, 1.0) * 255;
                        ASSERT_NEAR(double((got >> (16 - 8 * c)) & 255), v, 1.0) << x << "," << y << " plane " << c;
                    }
                    continue;
                } else {
                    // No fourth plane, or full alpha: nothing was matted and the planes are the
                    // colour itself.
                    want = 0xFF000000u | uint32_t(p[0][i]) << 16 | uint32_t(p[1][i]) << 8 | p[2][i];
                }
                ASSERT_EQ(composite.GetPixel(x, y), want) << x << "," << y;
            }
        }
        if (records.empty()) {
            // A flat file opens as one layer of the merged image, at its own depth.
            ASSERT_EQ(doc->GetLayerCount(), 1);
            const CMangaLayer& layer = *doc->GetLayerAt(0);
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const uint32_t c = composite.GetPixel(x, y);
                    if (layer.kind == CMangaLayer::kKind8) {
                        // Grey and bitmap layers store ink, the opposite of light: white 255
                        // becomes 0, and black becomes 255 or a set bit.
                        ASSERT_EQ(layer.tiles8.GetPixel(x, y), 255 - (c & 255)) << x << "," << y;
                    } else if (layer.kind == CMangaLayer::kKind1) {
                        ASSERT_EQ(layer.tiles1.GetPixel(x, y), c == 0xFF000000u ? 1 : 0) << x << "," << y;
                    } else if (mode == kPsdModeRgb) {
                        // Opened as a layer, the merged image shows as it is: on white where it was
                        // matted.
                        const size_t i = size_t(y) * size_t(w) + size_t(x);
                        // Taken from the planes without removing the white, unlike the composite
                        // above, so the two can differ where the fourth plane is below 255.
                        const uint32_t opaque = 0xFF000000u | uint32_t(p[0][i]) << 16 | uint32_t(p[1][i]) << 8 | p[2][i];
                        ASSERT_EQ(layer.tiles32.GetPixel(x, y), opaque) << x << "," << y;
                    } else {
                        ASSERT_EQ(layer.tiles32.GetPixel(x, y), c | 0xFF000000u) << x << "," << y;
                    }
                }
            }
        }
    }
    // Only the colours are compared here; the mask drops the alpha of both sides.
    for (const auto& merged : expect.Lines("merged")) {
        const std::vector<uint8_t> rgba = Unhex(merged[1]);
        ASSERT_EQ(rgba.size(), size_t(w) * size_t(h) * 4);
        for (int32_t i = 0; i < w * h; ++i)
            EXPECT_EQ(composite.GetPixel(i % w, i / w) & 0xFFFFFFu, Rgba(rgba, size_t(i)) & 0xFFFFFFu) << i;
    }
}

TEST(PsdInterop, FilesOfOtherProgramsOpenWithTheirPixelsOrAreRefusedWithTheReason) {
    int files = 0;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(TestFixturePath("psd_fixtures")))
        if (entry.path().extension() == ".psd") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        // The account stands beside the file: "x.psd" has "x.expect". If it is missing, the text
        // is empty and the next assertion names the file.
        std::ifstream in(path.substr(0, path.size() - 4) + ".expect");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << path;
        CheckFixture(path, Description::Parse(text.str()));
        ++files;
    }
    // Without this, a folder found with no files in it would let the test pass having checked
    // nothing.
    EXPECT_GE(files, 14);
}

// --- Files this program writes ---

// Every layer kind and property a PSD record holds, content reaching out of the canvas included.
std::unique_ptr<CMangaEngine> MakeRichDocument() {
    auto doc = MakeDocument(40, 30, CMangaLayer::kKind32);
    doc->SetDpi(350);
    // Alpha runs from 7 at x = 0 to 239 at x = 29 and is never 0, so the layer's pixel bounds are
    // exactly the 30 x 20 block at (5, 3).
    CMangaLayer* a = doc->GetActiveLayer();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            a->tiles32.SetPixel(x + 5, y + 3, uint32_t(x * 8 + 7) << 24 | uint32_t(x * 8) << 16 | uint32_t(y * 12) << 8 | 0x40);
    a->prop.name = "\x83\x8C\x83\x43\x83\x84\x81\x5B";  // Shift-JIS
    a->prop.alpha = 200;
    a->prop.protectAlpha = true;
    CMangaLayer* b = AddLayer(doc.get(), CMangaLayer::kKind8);
    b->prop.color = 0xFF3366CCu;
    b->tiles8.SetPixel(10, 10, 200);
    b->tiles8.SetPixel(20, 12, 100);
    b->prop.visible = false;
    b->prop.clipping = true;
    b->prop.name = "ink";
    b->prop.mode = 2;  // add
    CMangaLayer* c = AddLayer(doc.get(), CMangaLayer::kKind1);
    c->tiles1.SetPixel(2, 1, 1);
    c->tiles1.SetPixel(6, 4, 1);
    // Moves the dots from (2, 1) and (6, 4) to (-3, -2) and (1, 1), so one lies outside the canvas
    // and the record's rectangle starts at negative coordinates.
    c->Offset(-5, -3);
    c->prop.name = "bits";
    c->prop.mode = 3;  // inverse, which PSD has no key for
    CMangaLayer* d = AddLayer(doc.get(), CMangaLayer::kKind32);
    d->tiles32.SetPixel(39, 29, 0xFF00FF00u);
    d->prop.mode = 1;  // multiply
    d->prop.name = "mul";
    doc->SetActiveLayer(2);
    return doc;
}

// The PSD key each layer blend mode is written as: normal, mul, add, inverse.
const char* const kWrittenKeys[] = {"norm", "mul ", "lddg", "norm"};

// What a reader must find in the file written from the document: the account make_fixtures.py gives.
std::string ExpectedDescription(CMangaEngine* doc, bool thumbnail) {
    // Built in the order and wording of `describe`, because ExpectSameAccount compares the two
    // texts line by line.
    std::ostringstream out;
    const int32_t w = doc->width, h = doc->height;
    out << "size " << w << " " << h << " mode 3 channels 4 depth 8\n";
    out << "resolution " << doc->GetDpi() << " " << doc->GetDpi() << "\n";
    // The fixed 20 x 15 is the size of the thumbnail image the caller saves with the file.
    if (thumbnail) out << "thumbnail 20 15\n";
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer& l = *doc->GetLayerAt(i);
        // A vector layer is written as its objects drawn on the canvas.
        CImageTile32 drawn;
        if (l.IsVector()) {
            drawn.Resize(w, h);
            l.RenderVectorsScaled(&drawn, nullptr);
        }
        const CImageTile32& grid32 = l.IsVector() ? drawn : l.tiles32;
        // The rectangle of the layer's pixels, in the coordinates of the tiles; the layer's offset
        // is added only when the record is written out.
        NRECT r = l.kind == CMangaLayer::kKind8   ? l.tiles8.GetPixelBounds()
                  : l.kind == CMangaLayer::kKind1 ? l.tiles1.GetPixelBounds()
                                                  : grid32.GetPixelBounds();
        std::vector<uint8_t> rgba;
        for (int32_t y = r.y; y < r.y + r.height; ++y) {
            for (int32_t x = r.x; x < r.x + r.width; ++x) {
                // The alpha byte of the layer's colour is masked off and the pixel's ink takes its
                // place: colour 0xFF3366CC at value 100 is 0x643366CC.
                const uint32_t colour = l.prop.color & 0xFFFFFFu;
                PutRgba(&rgba, l.kind == CMangaLayer::kKind8   ? colour | uint32_t(l.tiles8.GetPixel(x, y)) << 24
                               : l.kind == CMangaLayer::kKind1 ? colour | (l.tiles1.GetPixel(x, y) ? 0xFF000000u : 0)
                                                               : grid32.GetPixel(x, y));
            }
        }
        const int32_t left = r.x + l.prop.ofsx, top = r.y + l.prop.ofsy;
        out << "record " << left << " " << top << " " << left + r.width << " " << top + r.height << " name "
            << Hex(std::vector<uint8_t>(l.prop.name.begin(), l.prop.name.end())) << " opacity " << int(l.prop.alpha)
            << " visible " << (l.prop.visible ? 1 : 0) << " clip " << (l.prop.clipping ? 1 : 0) << " protect "
            << (l.prop.protectAlpha ? 1 : 0) << " blend " << kWrittenKeys[l.prop.mode] << "\n";
        out << "pixels " << Hex(rgba) << "\n";
    }
    CImage32 merged(w, h);
    TCompositeOptions options;
    options.background = 0;
    doc->CompositeToImage(&merged, options, nullptr);
    // The merged image's colours are matted on white where it is partly transparent.
    for (int shift : {16, 8, 0, 24}) {
        // The shifts pick red, green, blue and then alpha, the order of the planes in the file.
        std::vector<uint8_t> plane;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t p = merged.GetPixel(x, y);
                const double a = double(p >> 24), c = double((p >> shift) & 255);
                // Level c at alpha a over white is c * a / 255 + 255 - a: level 0 at alpha 128
                // gives 127, any level at alpha 0 gives 255, and at alpha 255 the level itself
                // stays.
                plane.push_back(shift == 24 ? uint8_t(a) : uint8_t(std::lround(c * a / 255 + 255 - a)));
            }
        out << "plane " << Hex(plane) << "\n";
    }
    return out.str();
}

// Line by line, so that a difference shows where it is without pages of hex.
void ExpectSameAccount(const std::string& got, const std::string& want, const std::string& what) {
    std::istringstream a(got), b(want);
    std::string x, y;
    for (int line = 1;; ++line) {
        // Both texts are advanced in every round, whichever ends first, so that line n is compared
        // with line n.
        const bool moreA = bool(std::getline(a, x)), moreB = bool(std::getline(b, y));
        if (!moreA && !moreB) return;
        if (x != y) {
            // One line can hold the hex of a whole layer, so only its first 160 characters are
            // shown. The comparison ends here, since an added or lost line would throw off those
            // that follow.
            ADD_FAILURE() << what << ", line " << line << ":\n  read:     " << x.substr(0, 160)
                          << "\n  expected: " << y.substr(0, 160);
            return;
        }
    }
}

// Debian's Python, which carries psd-tools, before whatever python3 the path finds first.
const std::string& PsdToolsPython() {
    // Static, so the interpreter is looked for once and each command after that uses the same one.
    static const std::string python =
        testtools::CommandWorks("/usr/bin/python3 -c 'import psd_tools'") ? "/usr/bin/python3" : "python3";
    return python;
}

// Asks the chosen interpreter again, because the fallback was picked without testing it.
bool HavePsdTools() { return testtools::CommandWorks(PsdToolsPython() + " -c 'import psd_tools'"); }

std::string DescribeWithPsdTools(const std::string& path) {
    std::vector<uint8_t> out;
    // Runs `describe` of make_fixtures.py. Its error messages are dropped, so a failing command
    // shows only as a false result, reported with the command's text.
    const std::string command =
        PsdToolsPython() + " -c \"import sys; sys.path.insert(0, '" + TestFixturePath("psd_fixtures") + "'); from make_fixtures import describe; "
        "sys.stdout.write(describe('" + path + "'))\" 2>/dev/null";
    EXPECT_TRUE(testtools::RunFilter(command, {}, &out)) << command;
    return std::string(out.begin(), out.end());
}

TEST(PsdInterop, PsdToolsReadsLayeredFilesAsTheDocumentHoldsThem) {
    if (!HavePsdTools()) GTEST_SKIP() << "python3 with psd-tools is not installed";
    testtools::ScratchFolder dir;
    auto doc = MakeRichDocument();
    CImage32 thumb(20, 15);
    thumb.Fill(0xFF808080u);
    // Both row encodings must read back as the same account, so only the packing option differs
    // between the rounds.
    for (int packBits = 0; packBits < 2; ++packBits) {
        TPsdSaveOptions options;
        options.packBits = uint8_t(packBits);
        const std::string path = dir.Path() + "/layers.psd";
        ASSERT_TRUE(SavePsdFile(path, doc.get(), options, &thumb, EncodeThumbnailJpeg, nullptr));
        ExpectSameAccount(DescribeWithPsdTools(path), ExpectedDescription(doc.get(), true),
                          "PackBits " + std::to_string(packBits));
    }
}

// Vector layers are drawn one at a time as their channels are written, each record's rectangle filled
// in afterwards: every layer still holds its own objects where they are.
TEST(PsdInterop, PsdToolsReadsVectorLayersDrawnOneAtATime) {
    if (!HavePsdTools()) GTEST_SKIP() << "python3 with psd-tools is not installed";
    testtools::ScratchFolder dir;
    auto doc = MakeDocument(60, 40, CMangaLayer::kKind32);
    doc->GetActiveLayer()->tiles32.SetPixel(3, 4, 0xFF102030u);
    const struct {
        double x, y, w, h;
        uint32_t colour;
    } boxes[] = {{2, 3, 20, 10, 0xFFCC2200u}, {30, 20, 25, 15, 0xFF0044AAu}};
    // The boxes end at (22, 13) and (55, 35) and do not overlap, so a rectangle or object left
    // over from the other layer changes the account.
    for (const auto& box : boxes) {
        CMangaLayer* layer = AddLayer(doc.get(), 3);
        int32_t index = 0;
        CMangaVector* object = layer->objects.AddNew(&index);
        object->SetOwner(layer->owner);
        object->SetRect(box.x, box.y, box.w, box.h);
        object->prop.color = box.colour;
    }
    const std::string path = dir.Path() + "/vectors.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), TPsdSaveOptions(), nullptr, nullptr, nullptr));
    ExpectSameAccount(DescribeWithPsdTools(path), ExpectedDescription(doc.get(), false), "vector layers");
}

TEST(PsdInterop, PsdToolsReadsFlatFilesOfEveryDepth) {
    if (!HavePsdTools()) GTEST_SKIP() << "python3 with psd-tools is not installed";
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/flat.psd";
    // In the grey file 200 becomes 255 - 200 = 0x37 and 255 becomes 00. A bitmap row of 10 pixels
    // is 2 bytes: x = 1 is bit 6 of the first, giving 40 00, and x = 9 is bit 6 of the second,
    // giving 00 40. In the RGB file 0xFF00C800 puts its c8 in the green plane, and the white pixel
    // is the last ff of each colour plane.
    const struct {
        uint8_t kind;
        const char* expected;
    } cases[] = {
        {CMangaLayer::kKind8, "size 10 2 mode 1 channels 1 depth 8\nresolution 600 600\n"
                              "plane ff37ffffffffffffffffffffffffffffffffff00\n"},
        {CMangaLayer::kKind1, "size 10 2 mode 0 channels 1 depth 1\nresolution 600 600\nplane 40000040\n"},
        {CMangaLayer::kKind32, "size 10 2 mode 3 channels 4 depth 8\nresolution 600 600\n"
                               "plane 00000000000000000000000000000000000000ff\n"
                               "plane 00c80000000000000000000000000000000000ff\n"
                               "plane 00000000000000000000000000000000000000ff\n"
                               "plane ffffffffffffffffffffffffffffffffffffffff\n"},
    };
    for (const auto& c : cases) {
        auto doc = MakeDocument(10, 2, c.kind);
        CMangaLayer* l = doc->GetActiveLayer();
        if (c.kind == CMangaLayer::kKind8) {
            l->tiles8.SetPixel(1, 0, 200);
            l->tiles8.SetPixel(9, 1, 255);
        } else if (c.kind == CMangaLayer::kKind1) {
            l->tiles1.SetPixel(1, 0, 1);
            l->tiles1.SetPixel(9, 1, 1);
        } else {
            // Opaque all over, so matting leaves the levels as they are and the fourth plane is
            // all ff.
            l->tiles32.Fill(0xFF000000u);
            l->tiles32.SetPixel(1, 0, 0xFF00C800u);
            l->tiles32.SetPixel(9, 1, 0xFFFFFFFFu);
        }
        // psd-tools 1.9 unpacks PackBits bitmap rows a byte per pixel: bitmap files go to it raw
        // (ImageMagick reads the packed ones below).
        TPsdSaveOptions options;
        options.packBits = c.kind == CMangaLayer::kKind1 ? 0 : 1;
        ASSERT_TRUE(SavePsdFile(path, doc.get(), options, nullptr, nullptr, nullptr));
        ExpectSameAccount(DescribeWithPsdTools(path), c.expected, "kind " + std::to_string(c.kind));
    }
}

bool HaveImageMagick() { return testtools::CommandWorks("convert -version"); }

std::string Output(const std::string& command) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(testtools::RunFilter(command, {}, &out)) << command;
    return std::string(out.begin(), out.end());
}

TEST(PsdInterop, ImageMagickReadsOurLayersAndMergedImage) {
    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    testtools::ScratchFolder dir;
    auto doc = MakeRichDocument();
    const std::string path = dir.Path() + "/layers.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));
    // Frame 0 is the merged image, then one frame per layer.
    const Description frames = Description::Parse(
        Output("identify -format '%s %w %h %X %Y %[psd:layer.opacity] %[psd:layer.invisible] | %l\\n' '" + path +
            "' 2>/dev/null"));
    ASSERT_EQ(frames.lines.size(), size_t(doc->GetLayerCount()) + 1);
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        SCOPED_TRACE(i);
        const CMangaLayer& l = *doc->GetLayerAt(i);
        // A layer's line is cut into frame number, width, height, x, y, opacity, invisible, a bar
        // and the label. The label is taken as the last token, which holds because none of these
        // names has a blank.
        const auto& f = frames.lines[size_t(i) + 1];
        NRECT r = l.kind == CMangaLayer::kKind32 ? l.tiles32.GetPixelBounds()
                  : l.kind == CMangaLayer::kKind8 ? l.tiles8.GetPixelBounds()
                                                  : l.tiles1.GetPixelBounds();
        EXPECT_EQ(std::stoi(f[1]), r.width);
        EXPECT_EQ(std::stoi(f[2]), r.height);
        EXPECT_EQ(std::stoi(f[3]), r.x + l.prop.ofsx);
        EXPECT_EQ(std::stoi(f[4]), r.y + l.prop.ofsy);
        // ImageMagick reports opacity on a 16-bit scale: 255 * 257 = 65535, and the first layer's
        // 200 gives 51400.
        EXPECT_EQ(std::stoi(f[5]), l.prop.alpha * 257);
        EXPECT_EQ(f[6] == "true", !l.prop.visible);
        EXPECT_EQ(f.back(), l.prop.name);
        // ImageMagick folds the layer's opacity into each pixel's alpha.
        const std::vector<uint8_t> rgba(
            [&] {
                std::vector<uint8_t> out;
                // Frame i + 1 is layer i. The result of the command is not looked at here; the
                // size check below catches a run that gave no pixels.
                testtools::RunFilter("convert '" + path + "[" + std::to_string(i + 1) + "]' -depth 8 rgba:-", {}, &out);
                return out;
            }());
        ASSERT_EQ(rgba.size(), size_t(r.width) * size_t(r.height) * 4);
        for (int32_t y = 0; y < r.height; ++y) {
            for (int32_t x = 0; x < r.width; ++x) {
                const uint32_t got = Rgba(rgba, size_t(y) * size_t(r.width) + size_t(x));
                const uint32_t colour = l.prop.color & 0xFFFFFFu;
                const int32_t gx = r.x + x, gy = r.y + y;
                const uint32_t want = l.kind == CMangaLayer::kKind32 ? l.tiles32.GetPixel(gx, gy)
                                      : l.kind == CMangaLayer::kKind8
                                          ? colour | uint32_t(l.tiles8.GetPixel(gx, gy)) << 24
                                          : colour | (l.tiles1.GetPixel(gx, gy) ? 0xFF000000u : 0);
                // With the opacity folded in, alpha 239 at opacity 200 becomes 239 * 200 / 255 =
                // 187; the division cuts off, so a small difference to ImageMagick's rounding is
                // allowed.
                const int32_t alpha = int32_t(want >> 24) * l.prop.alpha / 255;
                ASSERT_NEAR(int32_t(got >> 24), alpha, 2) << x << "," << y;
                // At alpha 2 or less the colour is not compared, as the pixel may have come out
                // fully transparent.
                if (alpha > 2) {
                    ASSERT_EQ(got & 0xFFFFFFu, want & 0xFFFFFFu) << x << "," << y;
                }
            }
        }
    }
    std::vector<uint8_t> merged;
    ASSERT_TRUE(testtools::RunFilter("convert '" + path + "[0]' -depth 8 rgba:-", {}, &merged));
    CImage32 composite(doc->width, doc->height);
    TCompositeOptions options;
    options.background = 0;
    doc->CompositeToImage(&composite, options, nullptr);
    ASSERT_EQ(merged.size(), size_t(doc->width) * size_t(doc->height) * 4);
    // The merged image's transparency comes through; colours where it is partial are ImageMagick's
    // own rounding.
    for (int32_t i = 0; i < doc->width * doc->height; ++i) {
        const uint32_t got = Rgba(merged, size_t(i)), want = composite.GetPixel(i % doc->width, i / doc->width);
        ASSERT_EQ(got >> 24, want >> 24) << i;
        if ((want >> 24) == 255) {
            ASSERT_EQ(got, want) << i;
        }
    }
}

// What the other readers make of partly transparent pixels and Japanese layer names.
std::unique_ptr<CMangaEngine> MakeGlassDocument(std::vector<uint32_t>* pixels) {
    const uint32_t colours[] = {0x251580, 0x150880, 0xC86400, 0xFFFFFF, 0x000000, 0x808080, 0x10E0F0};
    const uint32_t alphas[] = {255, 254, 214, 200, 160, 128, 124, 64, 16, 1, 0};
    auto doc = MakeDocument(int32_t(std::size(colours)), int32_t(std::size(alphas)), CMangaLayer::kKind32);
    CMangaLayer* glass = doc->GetActiveLayer();
    // One colour a column and one alpha a row, filled row by row, so entry y * 7 + x of `pixels`
    // is pixel (x, y), the order in which the readers give theirs.
    for (size_t y = 0; y < std::size(alphas); ++y)
        for (size_t x = 0; x < std::size(colours); ++x) {
            // At alpha 0 the colour is dropped as well, since the merged image keeps none there.
            const uint32_t p = alphas[y] ? alphas[y] << 24 | colours[x] : 0;
            glass->tiles32.SetPixel(int32_t(x), int32_t(y), p);
            pixels->push_back(p);
        }
    glass->prop.name = Utf8ToSjis(reinterpret_cast<const char*>(u8"レイヤー1"));
    // The second layer stays empty, so the merged image is the glass layer alone and `pixels`
    // describes it.
    AddLayer(doc.get(), CMangaLayer::kKind32)->prop.name = Utf8ToSjis(reinterpret_cast<const char*>(u8"背景 ①"));
    return doc;
}

// A reader's merged image against the pixels the document holds: the transparency exactly; from a
// quarter of it up, each colour within 2 levels; below, the colour over white within 2 levels (the
// file keeps a colour at opacity a only to 255 / a levels).
void ExpectMergedPixels(const std::string& reader, const std::vector<uint8_t>& rgba, const std::vector<uint32_t>& want) {
    SCOPED_TRACE(reader);
    ASSERT_EQ(rgba.size(), want.size() * 4);
    int32_t wrong = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const uint32_t got = Rgba(rgba, i);
        const int32_t a = int32_t(want[i] >> 24);
        // With the alpha wrong the colours of the pixel are not judged. The messages stop after
        // five, whether they are about alpha or colour.
        if (int32_t(got >> 24) != a) {
            if (wrong++ < 5) ADD_FAILURE() << "alpha at " << i << ": " << (got >> 24) << " want " << a;
            continue;
        }
        if (a == 0) continue;
        for (int shift : {16, 8, 0}) {
            const int32_t c = int32_t((want[i] >> shift) & 255), g = int32_t((got >> shift) & 255);
            // Below alpha 64 both sides are scaled by 255 to stay in whole numbers. The white
            // parts cancel, leaving |g - c| * a <= 510: 31 levels are allowed at alpha 16, and at
            // alpha 1 every level passes.
            const bool near = a >= 64 ? std::abs(g - c) <= 2
                                       : std::abs((g * a + 255 * (255 - a)) - (c * a + 255 * (255 - a))) <= 2 * 255;
            if (!near && wrong++ < 5)
                ADD_FAILURE() << "pixel " << i << " alpha " << a << " shift " << shift << ": " << g << " want " << c;
        }
    }
}

TEST(PsdInterop, OtherReadersSeePartlyTransparentColoursAndJapaneseNamesAsTheDocumentHoldsThem) {
    const bool psdTools = HavePsdTools(), imageMagick = HaveImageMagick();
    if (!psdTools && !imageMagick) GTEST_SKIP() << "neither psd-tools nor ImageMagick is installed";
    testtools::ScratchFolder dir;
    std::vector<uint32_t> pixels;
    auto doc = MakeGlassDocument(&pixels);
    const std::string path = dir.Path() + "/glass.psd";
    ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));
    std::vector<std::string> names;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) names.push_back(SjisToUtf8(doc->GetLayerAt(i)->prop.name));
    if (psdTools) {
        // Its two ways to the merged image: through Pillow and through numpy.
        const Description d = Description::Parse(Output(
            PsdToolsPython() + " -c \"import sys; from psd_tools import PSDImage; p = PSDImage.open(sys.argv[1]); "
            "[print('name', l.name.encode('utf-8').hex()) for l in p]; "
            "print('pil', p.topil().convert('RGBA').tobytes().hex()); "
            "print('numpy', (p.numpy() * 255).round().clip(0, 255).astype('uint8').tobytes().hex())\" '" +
            path + "' 2>/dev/null"));
        // The names arrive as hex of their UTF-8 bytes, because the blank in the second one would
        // split the token in Parse.
        const auto read = d.Lines("name");
        ASSERT_EQ(read.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const std::vector<uint8_t> text = Unhex(read[i][1]);
            EXPECT_EQ(std::string(text.begin(), text.end()), names[i]);
        }
        ASSERT_EQ(d.Lines("pil").size(), 1u);
        ExpectMergedPixels("psd-tools through Pillow", Unhex(d.Lines("pil")[0][1]), pixels);
        // numpy gives channels as fractions of 1; the script scales them to 0 to 255 and rounds
        // before the bytes are compared.
        ASSERT_EQ(d.Lines("numpy").size(), 1u);
        ExpectMergedPixels("psd-tools through numpy", Unhex(d.Lines("numpy")[0][1]), pixels);
    }
    if (imageMagick) {
        std::vector<uint8_t> merged;
        ASSERT_TRUE(testtools::RunFilter("convert '" + path + "[0]' -depth 8 rgba:-", {}, &merged));
        ExpectMergedPixels("ImageMagick", merged, pixels);
        // ImageMagick 6 reads the name field alone, whose bytes are the program's Shift-JIS.
        const std::string labels = Output("identify -format '%l\\n' '" + path + "' 2>/dev/null");
        // The merged frame has no label, so the output starts with an empty line; the layers'
        // names follow in the document's order. The whole text is converted at once, as newlines
        // are the same in Shift-JIS.
        EXPECT_EQ(SjisToUtf8(labels), "\n" + names[0] + "\n" + names[1] + "\n");
    }
    // The program itself reads the same pixels back from the merged image.
    CImage32 back;
    ASSERT_TRUE(LoadPsdComposite32(path, &back));
    std::vector<uint8_t> rgba;
    // Put into the readers' byte order so that the same check and tolerances serve the program's
    // own reader.
    for (int32_t i = 0; i < back.width * back.height; ++i) PutRgba(&rgba, back.GetPixel(i % back.width, i / back.width));
    ExpectMergedPixels("the program", rgba, pixels);
}

TEST(PsdInterop, ImageMagickReadsFlatFiles) {
    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is not installed";
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/flat.psd";
    for (uint8_t kind : {CMangaLayer::kKind1, CMangaLayer::kKind8, CMangaLayer::kKind32}) {
        auto doc = MakeDocument(10, 3, kind);
        CMangaLayer* l = doc->GetActiveLayer();
        std::vector<uint8_t> want;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 10; ++x) {
                // Differs from row to row, and the 10 pixels end inside a second byte, so the
                // bitmap's row padding is exercised too.
                const bool on = (x * 3 + y) % 4 == 0;
                uint32_t p;
                if (kind == CMangaLayer::kKind1) {
                    l->tiles1.SetPixel(x, y, on);
                    p = on ? 0xFF000000u : 0xFFFFFFFFu;
                } else if (kind == CMangaLayer::kKind8) {
                    l->tiles8.SetPixel(x, y, uint8_t(x * 25));
                    // Grey tiles hold ink, so x = 9 is stored as 225 and has to come out as light
                    // 30.
                    p = 0xFF000000u | uint32_t(255 - x * 25) * 0x010101u;
                } else {
                    // The last term is the blue channel, not alpha; each pixel is opaque, so
                    // nothing is matted and the bytes must match exactly.
                    p = 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 70) << 8 | (on ? 255 : 0);
                    l->tiles32.SetPixel(x, y, p);
                }
                PutRgba(&want, p);
            }
        }
        ASSERT_TRUE(SavePsdFile(path, doc.get(), {}, nullptr, nullptr, nullptr));
        std::vector<uint8_t> got;
        ASSERT_TRUE(testtools::RunFilter("convert '" + path + "[0]' -depth 8 rgba:-", {}, &got));
        EXPECT_EQ(Hex(got), Hex(want)) << int(kind);
    }
}

}  // namespace
}  // namespace tavu
