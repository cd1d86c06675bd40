/*
 * Shows an attached vector of brushes as a grid of cells or a list of rows, and lets the pointer
 * select and reorder them. Drawing the grid also works out columns and rows, which HitTest and the
 * scroll range read, so in grid mode a draw has to come before them. The mouse methods work on
 * indices from HitTest; a new selection or a finished move is returned as an event holding 1 and
 * the index. Selecting a brush also redraws its preview.
 */
#include "panels/brushes/brush_list_view.h"

#include <algorithm>

#include "brush/brush_preview.h"
#include "image/opaque_colors.h"
#include "image/round_dab.h"
#include "image/time_ms.h"
#include "platform/forms_scroll_bar.h"
#include "support/number_text.h"
#include "support/text_render.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

namespace {
// Drawing and HitTest share these sizes; they must agree, or a click would land on another brush
// than the one shown.
constexpr int32_t kCellW = 40;
constexpr int32_t kCellH = 50;
constexpr int32_t kRowH = 20;

void DrawTextAt(CImageView& image, const std::string& text, int32_t x, int32_t y, int32_t height, uint32_t colour,
                bool bold) {
    if (!image.MemoryDC()) return;
    CTextRender render;
    render.SetHeight(height);
    render.SetColors(colour, kWhite);
    render.SetBold(bold);
    NRECT bounds{0, 0, 0, 0};
    render.DrawText(image.MemoryDC(), text, x, y, bounds, true);
}
}  // namespace

// Types without a case of their own come out white.
uint32_t BrushTypeColor(int8_t type) {
    switch (type) {
        case 0: return 0xFF303030;
        case 2:
        case 8: return 0xFF83E6FF;
        case 3:
        case 9: return 0xFFD0D0D0;
        case 4: return 0xFF1BBB00;
        case 5: return 0xFFFFB4FE;
        case 13: return 0xFFAA6E14;
        case 14: return 0xFFFF3A3A;
        case 15: return 0xFFEEE323;
        default: return 0xFFFFFFFF;
    }
}

// From 100 up the fraction is dropped, so 150.7 shows as 150. Below that one decimal is kept by
// cutting, not rounding: 12.39 becomes 123 and then 12.3.
std::string BrushSizeText(double size) {
    const int32_t s = int32_t(size);
    if (s >= 100) return IntToString(s);
    return RealToString(int32_t(size * 10) * 0.1);
}

// The seed then stays the same until NewPreviewSeed, so redrawing the preview does not change it.
CMangaBrushListView::CMangaBrushListView() : previewSeed(GetTimeMs()) {}
CMangaBrushListView::~CMangaBrushListView() = default;

// The bar and the list are kept as pointers and must outlive their use here. topOffset is where
// the list begins in the window: Draw adds it and HitTest takes it off again.
void CMangaBrushListView::Attach(platform::TScrollBar* bar, int32_t topOffset, std::vector<CBrushInfo>* list) {
    scrollBar = bar;
    top = topOffset;
    brushes = list;
}

int32_t CMangaBrushListView::GetScrollPos() const { return scrollBar ? scrollBar->Position() : 0; }

void CMangaBrushListView::SetViewMode(int32_t mode) {
    if (mode == 0 || mode == 1) viewMode = mode;
}

TBrushListEvent CMangaBrushListView::Resize(int32_t listWidth, int32_t listHeight, int32_t previewWidth,
                                            int32_t previewHeight) {
    listImage.Resize(std::max(1, listWidth), std::max(1, listHeight));
    previewImage.Resize(std::max(1, previewWidth), std::max(1, previewHeight));
    UpdateScrollBar();
    return TBrushListEvent();
}

// The grid's range rests on rows as the last DrawGrid left it, while the list's follows the brush
// count directly. The position is clamped last, since a shorter range can leave it past the end.
void CMangaBrushListView::UpdateScrollBar() {
    if (!scrollBar) return;
    if (viewMode == 0)
        SetScrollBarRange(scrollBar, rows, kCellH, listImage.height);
    else
        SetScrollBarRange(scrollBar, Count(), kRowH, listImage.height);
    ClampScrollBarPosition(scrollBar);
}

void CMangaBrushListView::Draw(platform::HWND window, bool fade) {
    if (viewMode == 0)
        DrawGrid(fade);
    else
        DrawList(fade);
    if (window) listImage.DrawToWindowAt(window, 0, top);
}

void CMangaBrushListView::DrawCell(CImageView* image, int32_t x, int32_t y, const CBrushInfo& brush) const {
    const bool erase = brush.type == CBrushInfo::kErase;
    const uint32_t content = erase ? 0xFFA0A0A0 : kWhite;
    const uint32_t outer = erase ? 0xFFC0C0C0 : 0xFF808080;
    const uint32_t inner = erase ? kWhite : 0xFF000000;
    // Skips a cell that lies wholly outside the image; one that is partly visible is still drawn.
    if (x + 39 <= 0 || y + 49 <= 0 || x + 1 >= image->width || y + 1 >= image->height) return;
    image->FillRect(x + 1, y + 1, 38, 48, content);
    const double rOuter = brush.WidthAtPressure(1.0) * 0.5;
    // Caps the outer radius at 18 to fit the 38-wide cell. Both dabs use the same scale, which
    // keeps their ratio: radii of 36 and 9 are drawn as 18 and 4.5.
    const double scale = rOuter > 18 ? 18 / rOuter : 1.0;
    TDabParam dab;
    dab.opacity = uint8_t(std::clamp(brush.alpha, 0.0, 1.0) * 255);
    dab.color = outer;
    if (rOuter * scale > 0) image->DrawRoundDab(x + 20, y + 30, rOuter * scale, &dab);
    const double rInner = brush.WidthAtPressure(0) * 0.5;
    dab.color = inner;
    if (rInner * scale > 0) image->DrawRoundDab(x + 20, y + 30, rInner * scale, &dab);
    DrawTextAt(*image, BrushSizeText(brush.size), x + 12, y + 1, 10, brush.size != brush.R ? kRed : 0xFF000000, false);
    image->BlendRect(x + 2, y + 2, 8, 8, BrushTypeColor(brush.type), 255);
    image->DrawRectOutline(x + 2, y + 2, 8, 8, 0xFF000000, 196);
}

void CMangaBrushListView::DrawGrid(bool fade) {
    listImage.FillCheckerOffset(kWhite, 0xFFE8E8E8, 5, 0, 0);
    const int32_t scroll = GetScrollPos();
    const int32_t n = Count();
    int32_t cx = 0, cy = 0, extent = 0, dropX = -1, dropY = -1;
    bool firstWrap = true;
    columns = 0;
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t i = 0; i < n; ++i) {
        const CBrushInfo& brush = (*brushes)[size_t(i)];
        DrawCell(&listImage, cx, cy - scroll, brush);
        places.emplace_back(cx, cy);
        if (dragging && hover == i) {
            dropX = cx;
            dropY = cy;
        }
        cx += kCellW;
        // Wraps as soon as another cell would touch the right edge. At width 200 the cells start
        // at 0, 40, 80 and 120, so columns is 4; at width 201 it is 5.
        if (cx + kCellW >= listImage.width) {
            if (firstWrap) {
                columns = i + 1;
                firstWrap = false;
            }
            cx = 0;
            cy += kCellH;
            // A row filled exactly by the last brush opens no further row: 8 brushes in 4 columns
            // give an extent of 50 and so 2 rows, not 3.
            if (i != n - 1) extent += kCellH;
        }
    }
    // Without a wrap, the brushes stand in one row. An empty list gives 0 columns, with which
    // HitTest finds nothing.
    if (columns == 0) columns = n;
    rows = extent / kCellH + 1;
    // The frames are drawn in a second pass so that no neighbouring cell paints over them.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = places[size_t(i)].first, y = places[size_t(i)].second - scroll;
        if (hover == i) listImage.DrawRectOutline(x, y, kCellW, kCellH, kRed, 128);
        if (selected == i) {
            listImage.DrawRectOutline(x, y, kCellW, kCellH, kRed, 196);
            listImage.DrawRectOutline(x + 1, y + 1, kCellW - 2, kCellH - 2, kRed, 196);
        }
    }
    // Shows the dragged brush in the cell it would drop on, over a faded grid. dragSource is
    // checked against the count because the list may have changed since the press.
    if (dragging && hover != -1 && dropX >= 0 && dragSource >= 0 && dragSource < n) {
        listImage.BlendFill(kWhite, 128);
        DrawCell(&listImage, dropX, dropY - scroll, (*brushes)[size_t(dragSource)]);
        listImage.DrawRectOutline(dropX, dropY - scroll, kCellW, kCellH, kBlue, 255);
        listImage.DrawRectOutline(dropX + 1, dropY - scroll + 1, kCellW - 2, kCellH - 2, kBlue, 255);
    }
    if (fade) listImage.BlendFill(kWhite, 192);
}

void CMangaBrushListView::DrawList(bool fade) {
    listImage.FillCheckerOffset(kWhite, 0xFFE8E8E8, 5, 0, 0);
    const int32_t scroll = GetScrollPos();
    const int32_t w = listImage.width;
    for (int32_t i = 0; i < Count(); ++i) {
        const CBrushInfo& brush = (*brushes)[size_t(i)];
        const int32_t y = kRowH * i - scroll;
        if (y + kRowH <= 0 || y >= listImage.height) continue;
        listImage.BlendRect(0, y, w, kRowH, kWhite, 255);
        if (selected == i)
            listImage.BlendRect(0, y, w, kRowH, kBlue, 48);
        else if (hover == i)
            listImage.BlendRect(0, y, w, kRowH, kRed, 12);
        // One pixel taller than the row, so its bottom line falls where the next row's top line
        // goes and the two rows share one line.
        listImage.DrawRectOutline(0, y, w, kRowH + 1, 0xFF808080, 255);
        listImage.BlendRect(2, y + 4, 12, 12, BrushTypeColor(brush.type), 255);
        listImage.DrawRectOutline(2, y + 4, 12, 12, 0xFF000000, 128);
        const bool bold = selected == i;
        DrawTextAt(listImage, BrushSizeText(brush.size), 18, y + 4, 13, brush.size != brush.R ? kRed : 0xFF000000,
                   bold);
        std::string name = brush.name;
        if (brush.type == CBrushInfo::kProgram) name += " [" + brush.programFile + "]";
        if (brush.type == CBrushInfo::kBitmap) name += " [" + brush.bitmapFile + "]";
        DrawTextAt(listImage, name, 54, y + 4, 13, 0xFF000000, bold);
    }
    if (dragging && hover != -1) {
        listImage.BlendFill(kWhite, 128);
        const int32_t y = kRowH * hover - scroll;
        listImage.DrawRectOutline(0, y, w, kRowH, kBlue, 255);
        listImage.DrawRectOutline(1, y + 1, w - 2, kRowH - 2, kBlue, 255);
    }
    if (fade) listImage.BlendFill(kWhite, 192);
}

int32_t CMangaBrushListView::HitTest(int32_t x, int32_t y) const {
    const int32_t ly = GetScrollPos() + y - top;
    // Tested before dividing, because integer division cuts toward zero: x = -5 would otherwise
    // count as column 0.
    if (x < 0 || ly < 0) return -1;
    int32_t index;
    if (viewMode == 0) {
        const int32_t col = x / kCellW, row = ly / kCellH;
        // Without the column test, a point right of the last cell would hit the next row: with 4
        // columns, column 4 of row 0 would give index 4, the first brush of row 1.
        if (col >= columns || row >= rows) return -1;
        index = row * columns + col;
    } else {
        index = ly / kRowH;
    }
    return index >= 0 && index < Count() ? index : -1;
}

// Mode 0 selects, and reports only a real change; any other mode starts a drag and leaves the
// selection alone until the drop.
TBrushListEvent CMangaBrushListView::MouseDown(int32_t x, int32_t y, int32_t mode) {
    TBrushListEvent result;
    const int32_t d = HitTest(x, y);
    if (d == -1) return result;
    if (mode == 0) {
        if (d != selected) {
            result = {1, d};
            SelectBrush(d);
        }
    } else {
        dragging = true;
        dragSource = d;
    }
    return result;
}

TBrushListEvent CMangaBrushListView::MouseMove(int32_t x, int32_t y, int32_t) {
    hover = HitTest(x, y);
    return TBrushListEvent();
}

TBrushListEvent CMangaBrushListView::MouseUp(int32_t, int32_t, int32_t) {
    TBrushListEvent result;
    if (dragging && dragSource != -1 && hover != -1 && dragSource != hover && dragSource < Count() && hover < Count()) {
        // A copy, since the erase below destroys the original.
        const CBrushInfo moved = (*brushes)[size_t(dragSource)];
        brushes->erase(brushes->begin() + dragSource);
        // hover now indexes the shortened list, so the brush ends up at exactly that index in both
        // directions: in A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
        brushes->insert(brushes->begin() + hover, moved);
        // Filled before SelectBrush, which resets hover to -1.
        result = {1, hover};
        SelectBrush(hover);
    }
    dragging = false;
    dragSource = -1;
    return result;
}

// An index out of range is ignored and the old hover stays; -1 clears it.
void CMangaBrushListView::SetHover(int32_t index) {
    if (index == -1 || (index >= 0 && index < Count())) hover = index;
}

// An index out of range leaves nothing selected, and the preview then keeps its last picture.
void CMangaBrushListView::SelectBrush(int32_t index) {
    hover = -1;
    selected = -1;
    if (index >= 0 && index < Count()) {
        selected = index;
        DrawSelectedPreview();
    }
}

void CMangaBrushListView::DrawSelectedPreview() {
    if (!previewEnabled) return;
    const CBrushInfo* brush = selected >= 0 && selected < Count() ? &(*brushes)[size_t(selected)] : nullptr;
    DrawBrushPreview(brush, &previewImage, int32_t(previewSeed), true);
    previewImage.DrawRectOutline(0, 0, previewImage.width, previewImage.height, 0xFF000000, 128);
}

// Shows only at the next DrawSelectedPreview.
void CMangaBrushListView::NewPreviewSeed() { previewSeed = GetTimeMs(); }

}  // namespace tavu
