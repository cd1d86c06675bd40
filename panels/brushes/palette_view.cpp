/*
 * Lays a borrowed colour list out as a grid of square cells, draws it into an off-screen picture
 * and turns mouse points back into list indices. Draw counts the columns and rows that HitTest and
 * Resize then rely on, so a changed list or width needs a new Draw before points are tested. A
 * right-button drag runs through three calls: MouseDown records the source, MouseMove keeps the
 * hovered index current, and MouseUp reorders the list or reports a background pick.
 */
#include "panels/brushes/palette_view.h"

#include <algorithm>

#include "image/opaque_colors.h"
#include "platform/forms_scroll_bar.h"
#include "widgets/scroll_bar_range.h"

namespace tavu {

CMangaPaletteView::CMangaPaletteView() = default;
CMangaPaletteView::~CMangaPaletteView() = default;

// Both pointers are borrowed and may be null, which counts as scroll position 0 and an empty list.
// The marks and the counted columns and rows carry over from the previous list.
void CMangaPaletteView::Bind(platform::TScrollBar* bar, int32_t topOffset, CPaletteSet* set) {
    scrollBar = bar;
    top = topOffset;
    entries = set;
}

int32_t CMangaPaletteView::GetScrollPos() const { return scrollBar ? scrollBar->Position() : 0; }

void CMangaPaletteView::Resize(int32_t width, int32_t height) {
    picture.Resize(std::max(1, width), std::max(1, height));
    if (scrollBar) {
        SetScrollBarRange(scrollBar, rows, kCell, height);
        ClampScrollBarPosition(scrollBar);
    }
}

void CMangaPaletteView::Draw(platform::HWND window) {
    picture.FillCheckerOffset(kWhite, 0xFFE8E8E8, 5, 0, 0);
    const int32_t scroll = GetScrollPos();
    const int32_t n = Count();
    const int32_t width = picture.width;
    int32_t x = 0, y = 0, addedRows = 0, dropX = -1, dropY = -1;
    bool wrapped = false;
    // Stands when no row wraps; otherwise the first wrap replaces it with the length of the first
    // row.
    columns = n;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t yy = y - scroll;
        picture.FillRect(x, yy, kCell, kCell, kWhite);
        picture.FillRect(x + 1, yy + 1, kCell - 2, kCell - 2, (*entries)[size_t(i)].color);
        picture.DrawRectOutline(x, yy, kCell, kCell, kBlack, 24);
        if (dragging && i == hoverIndex) {
            dropX = x;
            dropY = yy;
        }
        x += kCell;
        // A swatch that would exactly touch the right edge wraps as well: at width 28 each row
        // holds one swatch, not two. The second loop must step identically or the marks land on
        // other cells.
        if (x + kCell >= width) {
            x = 0;
            y += kCell;
            if (!wrapped) columns = i + 1;
            wrapped = true;
            // A row that the last entry fills adds no empty row below it.
            if (i != n - 1) ++addedRows;
        }
    }
    rows = addedRows + 1;
    // Marks on top of the swatches.
    x = 0;
    y = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t yy = y - scroll;
        if (i == hoverIndex) picture.DrawRectOutline(x, yy, kCell, kCell, kRed, 128);
        if (i == selectedIndex) {
            picture.DrawRectOutline(x, yy, kCell, kCell, kRed, 196);
            picture.DrawRectOutline(x + 1, yy + 1, kCell - 2, kCell - 2, kRed, 196);
        }
        x += kCell;
        if (x + kCell >= width) {
            x = 0;
            y += kCell;
        }
    }
    // While dragging over an entry, the whole grid is faded towards white and the dragged colour
    // is shown in the hovered cell. The list itself stays unchanged until the release.
    if (dragging && hoverIndex != -1 && dropX >= 0 && dragIndex >= 0 && dragIndex < n) {
        picture.BlendFill(kWhite, 96);
        picture.FillRect(dropX, dropY, kCell, kCell, kWhite);
        picture.FillRect(dropX + 1, dropY + 1, kCell - 2, kCell - 2, (*entries)[size_t(dragIndex)].color);
        picture.DrawRectOutline(dropX, dropY, kCell, kCell, kBlue, 255);
        picture.DrawRectOutline(dropX + 1, dropY + 1, kCell - 2, kCell - 2, kBlue, 255);
    }
    if (window) picture.DrawToWindowAt(window, 0, top);
}

int32_t CMangaPaletteView::HitTest(int32_t x, int32_t y) const {
    const int32_t column = x / kCell;
    // Division truncates towards zero, so x from -13 to -1 would give column 0 without the sign
    // test; the offset below needs the same. The column limit keeps the strip at the right from
    // running on into the next row's indices.
    if (x < 0 || column >= columns) return -1;
    const int32_t offset = GetScrollPos() + y - top;
    const int32_t row = offset / kCell;
    if (offset < 0 || row >= rows) return -1;
    const int32_t index = column + row * columns;
    if (index < 0 || index >= Count()) return -1;
    return index;
}

TPaletteAction CMangaPaletteView::MouseDown(int32_t x, int32_t y, bool rightButton) {
    TPaletteAction action;
    const int32_t i = HitTest(x, y);
    if (i == -1) return action;
    if (!rightButton) {
        action.kind = 1;
        action.foreIndex = i;
    } else {
        dragging = true;
        dragIndex = i;
    }
    return action;
}

TPaletteAction CMangaPaletteView::MouseMove(int32_t x, int32_t y) {
    hoverIndex = HitTest(x, y);
    return TPaletteAction();
}

// Works from the hovered index, not the release point, so a MouseMove has to come first. The drag
// ends here even when nothing was hit.
TPaletteAction CMangaPaletteView::MouseUp(int32_t, int32_t) {
    TPaletteAction action;
    if (dragging && dragIndex != -1 && hoverIndex != -1 && dragIndex < Count() && hoverIndex < Count()) {
        if (hoverIndex == dragIndex) {
            action.kind = 2;
            action.backIndex = hoverIndex;
        } else {
            // Copied before the erase, which destroys the original. The erase leaves n - 1
            // entries, so inserting at hoverIndex is valid up to the end, and the entry lands on
            // exactly that index in either direction: in A B C D E, moving 3 to 0 gives D A B C E.
            const CMangaPalette moved = (*entries)[size_t(dragIndex)];
            entries->erase(entries->begin() + dragIndex);
            entries->insert(entries->begin() + hoverIndex, moved);
            action.kind = 1;
            action.foreIndex = hoverIndex;
        }
    }
    dragging = false;
    dragIndex = -1;
    return action;
}

void CMangaPaletteView::SetHover(int32_t index) {
    // -1 removes the hover mark; another index outside the list leaves the old mark in place.
    if (index == -1 || (index >= 0 && index < Count())) hoverIndex = index;
}

void CMangaPaletteView::SetSelected(int32_t index) {
    if (index >= 0 && index < Count()) selectedIndex = index;
}

void CMangaPaletteView::SelectColor(uint32_t colour) {
    for (int32_t i = 0; i < Count(); ++i) {
        if ((*entries)[size_t(i)].color == colour) {
            SetSelected(i);
            return;
        }
    }
}

// The list can shrink from outside, so the upper bound is checked too. GetSelectedEntry does no
// check of its own and needs this to be true first.
bool CMangaPaletteView::HasSelection() const { return selectedIndex != -1 && selectedIndex < Count(); }

void CMangaPaletteView::DeleteSelected() {
    if (selectedIndex < 0 || selectedIndex >= Count()) return;
    entries->erase(entries->begin() + selectedIndex);
    // Later entries have moved down by one, so both old indices could name different colours.
    hoverIndex = selectedIndex = -1;
}

}  // namespace tavu
