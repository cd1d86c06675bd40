// The clipboard's roads of the table of growth commands (app/growth_road_fixture.h runs the rows):
// copies of a layer, of the page combined and of the page rasterized, and pastes of pictures of this
// program and of others. A copy puts one bitmap on the clipboard, which the clipboard keeps as it is;
// a paste is weighed with what it makes of the picture from the picture's header, before anything of
// it is decoded and before the user is asked whether to keep its transparency.
#include "app/growth_road_fixture.h"

#include <string>
#include <vector>

#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/tile_blit.h"
#include "platform/dib_header.h"
#include "platform/test_tools.h"

// Apart from the names of the other rows' files, with which this one may be compiled as one.
namespace tavu::clipboard_rows {
namespace {

using TPaint = GrowthRoad::TPaint;

constexpr int kWidth = 1000, kHeight = 1400;

// The bitmap of a 32-bit picture of the page's size: what a copy of a layer puts on the clipboard.
constexpr int64_t kPageBitmap = platform::kDibInfoHeaderSize + int64_t(kWidth) * kHeight * 4;

// A page of a few painted layers of the kind, the last of them active.
TGrowthRoad::TStep Layers(uint8_t kind, TPaint paint, int layers = 3) {
    return [=](GrowthRoad& t) {
        t.Page(kWidth, kHeight);
        for (int i = 0; i < layers; ++i) t.AddLayer(kind, paint);
    };
}

// The same page selected whole.
TGrowthRoad::TStep Selected(uint8_t kind, TPaint paint, int layers = 3) {
    return [=](GrowthRoad& t) {
        Layers(kind, paint, layers)(t);
        t.SelectAll();
    };
}

TGrowthRoad::TStep Main(const char* item) {
    return [item](GrowthRoad& t) { t.Menu(item); };
}

// A photograph of w x h, every pixel its own within a tile, as another program offers it on the
// clipboard: the bytes of a file of the type.
std::vector<uint8_t> Photograph(const std::string& type, int32_t w, int32_t h) {
    CImageTile32 picture;
    picture.Resize(w, h);
    GrowthRoad::PaintTiles(&picture, TPaint::kNoise, 3);
    const std::string path = ShellFolder() + "offered";
    bool saved = false;
    if (type == "image/png") saved = SavePngTiles24(path, picture, nullptr);
    if (type == "image/bmp") saved = SaveBmpTiles24(picture, path, 0, nullptr);
    if (type == "image/tiff") saved = SaveTiffTiles24(picture, 600, path, nullptr);
    if (type == "image/jpeg") {
        CImage32 image;
        image.Resize(w, h);
        TBltInfo32 copy;
        copy.mode = 0;
        BltTile32ToImage32(copy, &image, 0, 0, &picture);
        saved = SaveJpegFile(&image, path, 90);
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(saved && testtools::ReadWholeFile(path, &bytes)) << type;
    return bytes;
}

// Another program's picture of w x h on the clipboard in the type, and nothing else. A row offers it
// before it builds its page: the tiles the picture was painted in are given back once its file is
// written, and the page's layers take their places again, so that the paste finds none of them free
// and its peak is its own.
void Offer(GrowthRoad& t, const std::string& type, int32_t w, int32_t h) {
    t.Clipboard().formats.clear();
    t.Clipboard().files.clear();
    t.Clipboard().files[type] = Photograph(type, w, h);
}

// A vector layer, active, above a page of flat 32-bit layers.
void VectorLayerPage(GrowthRoad& t, int flatLayers = 1) {
    Layers(CMangaLayer::kKind32, TPaint::kFlat, flatLayers)(t);
    t.AddLayer(CMangaLayer::kKindVector, TPaint::kEmpty);
}

// A page of a painted layer of the kind, w x h of it at (x, y) selected and copied: its paste goes
// back where it was copied from.
TGrowthRoad::TStep CopiedAt(uint8_t kind, int32_t x, int32_t y, int32_t w, int32_t h) {
    return [=](GrowthRoad& t) {
        Layers(kind, TPaint::kNoise, 1)(t);
        t.Active()->event.CmdSelectRect(nullptr, x, y, w, h, kWidth, kHeight, 0);
        t.Menu("EditCopyItem");
    };
}

// Pastes of a picture from another program: the picture is read in the form it is offered in, and
// the user asked whether to keep its transparency (yes).
TGrowthRoad PasteOfAnotherProgram(const char* name, const char* type) {
    return TGrowthRoad(
               name,
               [type](GrowthRoad& t) {
                   Offer(t, type, kWidth, kHeight);
                   Layers(CMangaLayer::kKind32, TPaint::kFlat, 2)(t);
               },
               Main("EditPasteItem"))
        .Answering({3});
}

const TGrowthRoad kRows[] = {
    // Ctrl+A, Ctrl+C on a page of flat layers costs the bitmap it puts on the clipboard, which the
    // clipboard takes over, and a band of tiles it is drawn in; the bitmap is all it leaves held.
    TGrowthRoad("CopyASelectedLayer", Selected(CMangaLayer::kKind32, TPaint::kFlat, 6),
                [](GrowthRoad& t) {
                    const int64_t before = platform::test::AllocatedBytes();
                    t.Menu("EditCopyItem");
                    EXPECT_LE(platform::test::AllocatedBytes() - before, kPageBitmap * 12 / 10);
                })
        .HoldingAtMost([](GrowthRoad&) { return kPageBitmap + 2 * GrowthRoad::kMB; }),
    // The same for the page combined, its layers flattened a band at a time, and for a cut, whose step
    // keeps the pixels it takes away.
    TGrowthRoad("CopyTheCombinedPage", Selected(CMangaLayer::kKind32, TPaint::kNoise),
                Main("EditCopyCombinedItem")),
    TGrowthRoad("CutASelectedLayer", Selected(CMangaLayer::kKind8, TPaint::kNoise), Main("EditCutItem")),

    // The page rasterized onto the clipboard, or into a new document, which takes the picture over.
    TGrowthRoad("RasterizeToTheClipboard", Layers(CMangaLayer::kKind32, TPaint::kNoise),
                Rasterizing("FileRasterCopyItem")),
    TGrowthRoad("RasterizeToANewImage", Layers(CMangaLayer::kKind32, TPaint::kNoise),
                Rasterizing("FileRasterNewItem")),

    // The program's own pictures pasted: a layer into a page of 8-bit layers it did not come from, as
    // a new 32-bit layer at the corner, and most of a layer back where it was copied from, the
    // selection it was copied with still there (a small part would cost the paste less than the
    // process's own noise).
    TGrowthRoad(
        "PasteAsANewLayer",
        [](GrowthRoad& t) {
            Layers(CMangaLayer::kKind32, TPaint::kNoise, 1)(t);
            t.Menu("EditCopyItem");
            Layers(CMangaLayer::kKind8, TPaint::kFlat)(t);
        },
        Main("EditPasteItem")),
    TGrowthRoad("PasteIntoASelection", CopiedAt(CMangaLayer::kKind32, 100, 150, 850, 1200), Main("EditPasteItem")),

    // A picture pasted into a vector layer becomes a picture object of its own. It is larger than the
    // page, so that the room the last 32-bit layer's copy left (the vector layer became active) holds
    // only part of it.
    TGrowthRoad(
        "PasteIntoAVectorLayer",
        [](GrowthRoad& t) {
            Offer(t, "image/bmp", 2 * kWidth, 2 * kHeight);
            VectorLayerPage(t, 2);
        },
        Main("EditPasteItem"))
        .Answering({3}),
    // Objects of a vector layer copied and pasted: a picture object of the page's size.
    TGrowthRoad(
        "PasteObjects",
        [](GrowthRoad& t) {
            Offer(t, "image/png", kWidth, kHeight);
            VectorLayerPage(t);
            platform::PushScriptedMessageBoxAnswer(3);
            t.Menu("EditPasteItem");
            platform::ClearScriptedMessageBoxAnswers();
            t.Menu("EditCopyItem");
        },
        Main("EditPasteItem")),

    // Pictures of another program, in every form the program reads from the clipboard.
    PasteOfAnotherProgram("PasteAPngOfAnotherProgram", "image/png"),
    PasteOfAnotherProgram("PasteABmpOfAnotherProgram", "image/bmp"),
    PasteOfAnotherProgram("PasteATiffOfAnotherProgram", "image/tiff"),
    PasteOfAnotherProgram("PasteAJpegOfAnotherProgram", "image/jpeg"),
};

INSTANTIATE_TEST_SUITE_P(Clipboard, GrowthRoad, testing::ValuesIn(kRows), GrowthRoadName);

}  // namespace
}  // namespace tavu::clipboard_rows
