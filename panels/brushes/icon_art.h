// The pictures of the resource form: the 30 tool icons (24 x 22), the unused "no tool" picture and the
// snap window's buttons, drawn as small pictograms.
#pragma once

#include <cstdint>

namespace tavu {

class CImage32;

// Draws the icon of palette tool index (0 to 29) into a 24 x 22 image; any other index gives the blank
// picture.
void DrawToolIcon(int32_t index, CImage32* image);
// Draws snap button picture k of a kind (0 brush snap, 1 shape overlay, 2 curve snap) into image (any
// size): a framed pictogram of that button.
void DrawSnapIcon(int32_t kind, int32_t k, CImage32* image);

}  // namespace tavu
