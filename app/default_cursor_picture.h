// The arrow drawn at the pointer's place in screen recordings: 12 x 21 pixels, black and white on
// pure blue (0xFF0000FF), which is left out when it is drawn; the tip is pixel (0, 0).
#pragma once

namespace tavu {

class CImage32;

// Resizes the image to the arrow's size and draws it.
void DrawDefaultCursorPicture(CImage32* image);

}  // namespace tavu
