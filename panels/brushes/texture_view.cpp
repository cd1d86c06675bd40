/*
 * Lays the patterns out as a grid or as rows, turns pointer positions back into pattern indices
 * and keeps the selected and hovered index. Drawing a grid also measures it: DrawCells stores the
 * columns and rows that HitTest and UpdateScrollBar read later, so a grid must be drawn before
 * those two match what is on screen. The mouse methods only change state and report it; they
 * neither draw nor refresh the preview. The scroll position is read from the bar at each use,
 * which keeps drawing and hit testing on the same offset.
 */
#include "panels/brushes/texture_view.h"

#include "image/opaque_colors.h"
#include "platform/forms_scroll_bar.h"
#include "support/text_render.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

namespace {

void Checker(CImage32* image) { image->FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 5, 0, 0); }

}  // namespace

CMangaTextureView::CMangaTextureView() = default;
CMangaTextureView::~CMangaTextureView() = default;

// Both pointers are kept, not copied, so the bar and the list must outlive their use here.
void CMangaTextureView::Bind(platform::TScrollBar* bar, int32_t listTop, std::vector<CTextureInfo>* list) {
    scrollBar = bar;
    top = listTop;
    patterns = list;
}

void CMangaTextureView::SetViewMode(int32_t mode) {
    if (mode >= 0 && mode <= 2) viewMode = mode;
}

// An index outside the list clears the selection instead of keeping the old one.
void CMangaTextureView::Select(int32_t index) {
    hovered = -1;
    selected = index >= 0 && index < Count() ? index : -1;
}

// Unlike Select, an index out of range leaves the hover as it was; only -1 clears it.
void CMangaTextureView::SetHover(int32_t index) {
    if (index == -1 || (index >= 0 && index < Count())) hovered = index;
}

int32_t CMangaTextureView::GetScrollPosition() const { return scrollBar ? scrollBar->Position() : 0; }

int32_t CMangaTextureView::HitTest(int32_t x, int32_t y) const {
    const int32_t s = GetScrollPosition();
    int32_t i;
    if (viewMode == 1) {
        const int32_t d = s + y - top;
        // Tested before dividing, since -10 / 25 is 0 and a point above the list would hit row 0.
        // With top 30 and scroll 50, y = 45 gives 65 / 25, row 2.
        if (d < 0) return -1;
        i = d / 25;
    } else {
        const int32_t cell = viewMode == 0 ? 50 : 25;
        if (x < 0 || s + y - top < 0) return -1;
        const int32_t column = x / cell;
        // Without this, a point right of the last column would count as a cell of the next row.
        if (column >= columns) return -1;
        const int32_t row = (s + y - top) / cell;
        if (row >= rows) return -1;
        i = column + row * columns;
    }
    return i >= 0 && i < Count() ? i : -1;
}

TViewAction CMangaTextureView::MouseDown(int32_t x, int32_t y, bool right) {
    TViewAction result;
    const int32_t i = HitTest(x, y);
    // A right press leaves the selection alone.
    if (i == -1 || right) return result;
    if (i == selected) {
        result.action = 2;
        return result;
    }
    Select(i);
    result.action = 1;
    result.index = i;
    return result;
}

TViewAction CMangaTextureView::MouseMove(int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
    hovered = HitTest(x, y);
    return TViewAction();
}

TViewAction CMangaTextureView::MouseUp(int32_t, int32_t) { return TViewAction(); }

void CMangaTextureView::DrawCells(int32_t cell, bool catalogue) {
    Checker(&listImage);
    const int32_t s = GetScrollPosition(), n = Count();
    int32_t x = 0, y = 0, extra = 0;
    bool rowEnded = false;
    // Cell positions are remembered so that the hover and selection outlines go on after all
    // cells, where no neighbour can cover them.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 0; i < n; ++i) {
        places.emplace_back(x, y - s);
        const CTextureInfo& p = (*patterns)[size_t(i)];
        if (catalogue) {
            listImage.CopyFrom(x, y - s, p.smallLoop);
            listImage.DrawRectOutline(x, y - s, 26, 26, kBlack, 128);
        } else {
            listImage.CopyFrom(x, y - s, p.thumbnail);
        }
        x += cell;
        // A cell must end short of the right edge: 50-pixel cells give 4 columns at width 220, but
        // 3 at width 200.
        if (x + cell >= listImage.width) {
            if (!rowEnded) columns = i + 1;
            rowEnded = true;
            x = 0;
            y += cell;
            // A row filled by the very last pattern opens no new one: with 4 columns, 4 patterns
            // make 1 row and 5 make 2.
            if (i != n - 1) extra += cell;
        }
    }
    // No row was filled, so all patterns stand in one row; an empty list still counts as 1 column.
    if (!rowEnded) columns = std::max(1, n);
    rows = extra / cell + 1;
    if (hovered >= 0 && hovered < n)
        listImage.DrawRectOutline(places[size_t(hovered)].first, places[size_t(hovered)].second, cell, cell, kRed, 128);
    if (selected >= 0 && selected < n) {
        const auto [sx, sy] = places[size_t(selected)];
        listImage.DrawRectOutline(sx, sy, cell, cell, kRed, 196);
        listImage.DrawRectOutline(sx + 1, sy + 1, cell - 2, cell - 2, kRed, 196);
    }
}

void CMangaTextureView::DrawNormal() { DrawCells(50, false); }
void CMangaTextureView::DrawCatalogue() { DrawCells(25, true); }

void CMangaTextureView::DrawList() {
    Checker(&listImage);
    const int32_t s = GetScrollPosition();
    for (int32_t i = 0; i < Count(); ++i) {
        const int32_t y = i * 25 - s;
        // When the white fill returns false, the rest of the row is skipped.
        if (!listImage.BlendRect(0, y, listImage.width, 25, 0xFFFFFFFF, 255)) continue;
        if (i == selected)
            listImage.BlendRect(0, y, listImage.width, 25, 0xFF0000FF, 48);
        else if (i == hovered)
            listImage.BlendRect(0, y, listImage.width, 25, kRed, 12);
        const CTextureInfo& p = (*patterns)[size_t(i)];
        listImage.CopyFrom(0, y, p.smallThumbnail);
        listImage.CopyFrom(27, y, p.smallLoop);
        listImage.DrawRectOutline(27, y, 25, 25, kBlack, 128);
        CTextRender render;
        render.SetHeight(13);
        render.SetBold(i == selected);
        render.SetColors(kBlack, 0xFFFFFFFF);
        NRECT bounds;
        render.DrawText(listImage.MemoryDC(), p.name, 60, y + 4, bounds, true);
        // 26 high on a 25-pixel pitch, so neighbouring rows share one border line.
        listImage.DrawRectOutline(0, y, listImage.width, 26, 0xFF808080, 255);
    }
}

void CMangaTextureView::Draw(platform::HWND window) {
    if (viewMode == 1)
        DrawList();
    else if (viewMode == 2)
        DrawCatalogue();
    else
        DrawNormal();
    if (window) listImage.DrawToWindowAt(window, 0, top);
}

void CMangaTextureView::Resize(int32_t listWidth, int32_t listHeight, int32_t previewWidth, int32_t previewHeight) {
    listImage.Resize(std::max(1, listWidth), std::max(1, listHeight));
    previewImage.Resize(std::max(1, previewWidth), std::max(1, previewHeight));
    UpdatePreview();
    UpdateScrollBar();
}

void CMangaTextureView::UpdatePreview() {
    // The list may have shrunk since the selection was made; this also covers a missing list,
    // whose count is 0.
    if (selected >= Count()) selected = -1;
    Checker(&previewImage);
    if (selected >= 0) TilePatternOver32(&previewImage, (*patterns)[size_t(selected)].loop);
    previewImage.DrawRectOutline(0, 0, previewImage.width, previewImage.height, kBlack, 128);
}

void CMangaTextureView::UpdateScrollBar() {
    if (!scrollBar) return;
    if (viewMode == 1)
        SetScrollBarRange(scrollBar, Count(), 25, listImage.height);
    else
        SetScrollBarRange(scrollBar, rows, viewMode == 0 ? 50 : 25, listImage.height);
    // Comes after the new range, which may be too short for the old position.
    ClampScrollBarPosition(scrollBar);
}

}  // namespace tavu
