// The small pictures of the layer list: the six kind icons (colour, grey, mono, vector, mask, inverse
// mask; 12 x 12), the two link pins (20 x 12), the draft mark (12 x 12), the lock (9 x 14, its pure
// blue background transparent) and the clip arrow (9 x 10, white background, drawn by multiplying).
#pragma once

namespace tavu {

class CImage32;

// Fills the eleven pictures in the order the list takes them: kinds 0..5, pins 0..1, draft, lock, clip.
struct TLayerIconTargets {
    CImage32* images[11];
};
void DrawLayerIcons(const TLayerIconTargets& targets);

}  // namespace tavu
