/*
 * Creates the view's pictures, sizes them for the window and the display mode, and answers
 * questions about the document even when none is set. A size change runs through SetViewSize,
 * which resizes the buffers, then refreshes the caches, then updates the scroll ranges, each step
 * relying on the sizes set before it. The display mode and margin scrolling come from the settings
 * record, and they decide which pictures get a real size. The static functions at the end forward
 * to a view that may be null.
 */
#include "view/manga_view.h"

#include <cmath>

#include "document/manga_engine.h"
#include "support/manga_system.h"

namespace tavu {

CMangaView::CMangaView()
    : info(std::make_unique<CMangaViewInfo>(this)),
      screen(std::make_unique<CImageView>()),
      rotatedScreen(std::make_unique<CImageView>()),
      levelScreen(std::make_unique<CImage32>()),
      cursorScreen(std::make_unique<CImageView>()),
      marginScreen(std::make_unique<CImageView>()),
      composite(std::make_unique<CImage32>()),
      clipGroup(std::make_unique<CImage32>()),
      spareImage(std::make_unique<CImage32>()),
      hRuler(std::make_unique<CImageView>()),
      vRuler(std::make_unique<CImageView>()) {
    ResetLastDrawOffset();
    // The floating mipmaps take the addresses of tile grids that are members of this same view,
    // which ties them to this object; the view cannot be copied.
    floatMip32.SetLevel0(&floatTiles32);
    floatMip8.SetLevel0(&floatTiles8);
    floatMip1.SetLevel0(&floatTiles1);
    floatMip32.ResizeLevels();
    floatMip8.ResizeLevels();
    floatMip1.ResizeLevels();
}

// The cache entries hold plain image pointers, which destroying the vector would not free.
CMangaView::~CMangaView() { ClearTileCache(); }

// The defaults are one static object shared by all views, so the returned reference stays valid
// without a document.
const CMangaSystem& CMangaView::Settings() const {
    static const CMangaSystem defaults;
    return document && document->system ? *document->system : defaults;
}

CMangaAlign* CMangaView::Align() const { return document ? document->align : nullptr; }

bool CMangaView::IsBitmapPriority() const { return Settings().newView != 0; }

int32_t CMangaView::CanvasWidth() const { return document ? document->width : 0; }

int32_t CMangaView::CanvasHeight() const { return document ? document->height : 0; }

void CMangaView::ResizeBuffers(int32_t w, int32_t h) {
    const bool bitmap = IsBitmapPriority();
    const bool margin = Settings().marginScroll != 0;
    // A window of zero size still gets pictures of at least one pixel.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (bitmap) {
        // Odd sizes grow by one, 801 to 802, so the stored width can exceed the one asked for.
        w += w & 1;
        h += h & 1;
    }
    hRuler->Resize(w, kRulerSize);
    vRuler->Resize(kRulerSize, h);
    rulersCurrent_ = false;
    bool marginSized = false;
    if (bitmap) {
        screen->Resize(w, h);
        marginScreen->Resize(w + 2 * kMargin, h + 2 * kMargin);
        marginSized = true;
        // Reads the margin picture's new size, so it must follow the resize. For an 800 x 600 view
        // the margin picture is 1312 x 1112, which can touch 7 x 6 blocks when not aligned to
        // them; times 6 that gives 252 entries, or 504 when the view is transformed.
        int32_t count = (marginScreen->width / kBlock + 2) * (marginScreen->height / kBlock + 2) * 6;
        if (info->IsTransformed()) count *= 2;
        SetTileCacheSize(count);
    } else if (info->IsTransformed()) {
        // A square with the window's diagonal as its side covers the window at any angle: 800 x
        // 600 gives 1000 + 8 = 1008. The products are taken as double so that they cannot
        // overflow.
        const double d = std::sqrt(double(w) * w + double(h) * h) + 8;
        screen->Resize(int32_t(d), int32_t(d));
        rotatedScreen->Resize(w, h);
        if (margin) {
            marginScreen->Resize(int32_t(d + 2 * kMargin), int32_t(d + 2 * kMargin));
            marginSized = true;
        }
    } else {
        screen->Resize(w, h);
        rotatedScreen->Resize(1, 1);
        if (margin) {
            marginScreen->Resize(w + 2 * kMargin, h + 2 * kMargin);
            marginSized = true;
        }
    }
    // A margin picture that this mode does not use shrinks to one pixel rather than keep its old
    // memory.
    if (!marginSized) marginScreen->Resize(1, 1);
    width = w;
    height = h;
    cursorScreen->Resize(w, h);
}

void CMangaView::SetViewSize(int32_t w, int32_t h) {
    if (!screen) return;
    ResizeBuffers(w, h);
    RefreshViewCaches(true, false, -1);
    // Comes last so that an override finds the new width and height.
    UpdateScrollRanges();
}

int64_t CMangaView::ShownPicturesBytes(int32_t w, int32_t h) {
    // The bitmap-first view makes both even and its level picture 4 pixels larger each way.
    const int64_t across = std::max(w, 1) + (std::max(w, 1) & 1), down = std::max(h, 1) + (std::max(h, 1) & 1);
    const int64_t shown = across * down, level = (across + 4) * (down + 4);
    const int64_t margin = (across + 2 * kMargin) * (down + 2 * kMargin);
    // The view-sized picture counts twice, once shown and once for the cursor, at 4 bytes a pixel.
    // A view of 801 x 600 is counted as 802 x 600 and comes to 11,753,728 bytes.
    return (2 * shown + level + margin + (across + down) * kRulerSize) * 4;
}

int32_t CMangaView::GetMemoryUsage() const {
    auto bytes = [](const CImage32* image) { return int64_t(4) * int32_t(image->width) * int32_t(image->height); };
    int64_t total = bytes(screen.get()) + bytes(rotatedScreen.get()) + bytes(levelScreen.get()) +
                    bytes(cursorScreen.get()) + bytes(composite.get()) + bytes(spareImage.get()) +
                    bytes(&cursorImage);
    // The tile sizes agree with 16384 pixels a tile, at 4 bytes, 1 byte and 1 bit each.
    total += int64_t(65536) * previewTiles32.CountTiles() + int64_t(16384) * previewTiles8.CountTiles() +
             int64_t(2048) * previewTiles1.CountTiles();
    if (previewMask) total += int64_t(16384) * previewMask->CountTiles();
    // Summed in 64 bits and capped, so a huge total does not turn negative.
    return int32_t(std::min<int64_t>(total, INT32_MAX));
}

void CMangaView::RefreshViewCaches(CMangaView* view, bool rebuildLayers, int32_t scrollMargin, int32_t layer) {
    if (view) view->RefreshViewCaches(rebuildLayers, scrollMargin, layer);
}

// The value of `present` arrives as the member's `complete`.
void CMangaView::Redraw(CMangaView* view, platform::HWND window, bool present, bool scrolling, bool force) {
    if (view) view->Redraw(window, present, scrolling, force);
}

void CMangaView::RedrawCanvasRect(CMangaView* view, platform::HWND window, int32_t x, int32_t y, int32_t w,
                                  int32_t h) {
    if (view) view->RedrawCanvasRect(window, x, y, w, h);
}

void CMangaView::CenterDocument(CMangaView* view) {
    if (view) view->CenterDocument();
}

}  // namespace tavu
