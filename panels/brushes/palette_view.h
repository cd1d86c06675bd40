// The swatch grid of the palette window: one palette set drawn as 14 x 14-pixel swatches left to
// right and top to bottom into its own picture, scrolled by the window's scroll bar, with a hover and
// a selection mark. Its mouse operations change no colour: they answer what the window should do
// (pick an entry as foreground or background colour); a right-button drag reorders the set.
#pragma once

#include <cstdint>

#include "image/image_view.h"
#include "panels/brushes/manga_palette.h"
#include "platform/forms_types.h"

namespace platform {
class TScrollBar;
}

namespace tavu {

struct TPaletteAction {
    // 0 nothing, 1 make foreIndex the foreground colour, 2 make backIndex the background colour.
    int32_t kind = 0;
    int32_t foreIndex = 0;
    int32_t backIndex = 0;
};

class CMangaPaletteView {
public:
    static constexpr int32_t kCell = 14;

    platform::TScrollBar* scrollBar = nullptr;
    // y of the grid's top edge in the window.
    int32_t top = 0;
    CPaletteSet* entries = nullptr;
    CImageView picture;
    bool dragging = false;
    int32_t dragIndex = -1;
    int32_t hoverIndex = -1;
    int32_t selectedIndex = -1;
    // Of the most recent Draw.
    int32_t columns = 0;
    int32_t rows = 1;

    CMangaPaletteView();
    ~CMangaPaletteView();

    void Bind(platform::TScrollBar* bar, int32_t topOffset, CPaletteSet* set);
    int32_t GetScrollPos() const;
    // Sizes the picture and sets the scroll bar for the rows of the last drawing.
    void Resize(int32_t width, int32_t height);
    // Draws the grid into the picture (counting its columns and rows) and presents it at (0, top) of the
    // window when one is given.
    void Draw(platform::HWND window);
    // The entry under a window point, or -1.
    int32_t HitTest(int32_t x, int32_t y) const;

    TPaletteAction MouseDown(int32_t x, int32_t y, bool rightButton);
    TPaletteAction MouseMove(int32_t x, int32_t y);
    TPaletteAction MouseUp(int32_t x, int32_t y);

    void ClearMarks() { hoverIndex = selectedIndex = -1; }
    void SetHover(int32_t index);
    void SetSelected(int32_t index);
    // Selects the first entry of exactly that colour word; nothing when there is none.
    void SelectColor(uint32_t colour);
    bool HasSelection() const;
    const CMangaPalette& GetSelectedEntry() const { return (*entries)[size_t(selectedIndex)]; }
    void DeleteSelected();

private:
    int32_t Count() const { return entries ? int32_t(entries->size()) : 0; }
};

}  // namespace tavu
