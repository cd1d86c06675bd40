/*
 * Starts the control on its first brush, and swaps or resets the fore and back colours.
 */
#include "document/manga_control.h"

#include <utility>

namespace tavu {

CMangaControl::CMangaControl() {
    brushes[1].minR = 0.0;
    brushes[2].size = 30.0;
    // The stroke and brushInfo are both given brush 0, so they start out agreeing.
    stroke.SetBrushInfo(&brushes[0]);
    brushInfo = &brushes[0];
}

CMangaControl::~CMangaControl() = default;

void CMangaControl::SwapColors() {
    std::swap(foreColor, backColor);
}

void CMangaControl::ResetColors() {
    foreColor = kDefaultForeColor;
    backColor = kDefaultBackColor;
}

}  // namespace tavu
