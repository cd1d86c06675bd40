#include "panels/layers/layer_icons.h"

#include "image/image32.h"
#include "image/opaque_colors.h"

namespace tavu {

namespace {

constexpr uint32_t kKey = 0xFF0000FF;

void Square(CImage32& image, uint32_t fill) {
    image.Resize(12, 12);
    image.Fill(kWhite);
    image.FillRect(1, 1, 10, 10, fill);
    image.DrawRectOutline(1, 1, 10, 10, kBlack, 255);
}

}  // namespace

void DrawLayerIcons(const TLayerIconTargets& targets) {
    auto icons = [&targets](int i) -> CImage32& { return *targets.images[i]; };
    // Colour: three bands of hue; grey: a ramp; mono: half black.
    Square(icons(0), kWhite);
    icons(0).FillRect(2, 2, 3, 8, 0xFFE03030);
    icons(0).FillRect(5, 2, 3, 8, 0xFF30B030);
    icons(0).FillRect(8, 2, 2, 8, 0xFF3050E0);
    Square(icons(1), kWhite);
    for (int x = 2; x < 10; ++x) icons(1).FillRect(x, 2, 1, 8, 0xFF000000u | 0x010101u * uint32_t(240 - x * 22));
    Square(icons(2), kWhite);
    icons(2).FillRect(2, 2, 4, 8, kBlack);
    // Vector: a diagonal stroke with two anchors.
    Square(icons(3), kWhite);
    icons(3).DrawLine(3, 8, 8, 3, kBlack, 255);
    icons(3).FillRect(2, 8, 2, 2, 0xFF3050E0);
    icons(3).FillRect(8, 2, 2, 2, 0xFF3050E0);
    // Mask and inverse mask: a disc cut out of a square, or the disc alone.
    Square(icons(4), 0xFF606060);
    icons(4).FillRect(4, 4, 4, 4, kWhite);
    Square(icons(5), kWhite);
    icons(5).FillRect(4, 4, 4, 4, 0xFF606060);
    // Link pins: a closed chain when linked, an open one otherwise.
    for (int k = 0; k < 2; ++k) {
        CImage32& pin = icons(6 + k);
        pin.Resize(20, 12);
        pin.Fill(kWhite);
        pin.DrawRectOutline(4, 4, 6, 4, k == 0 ? 0xFF008000 : 0xFFA0A0A0, 255);
        pin.DrawRectOutline(k == 0 ? 9 : 11, 4, 6, 4, k == 0 ? 0xFF008000 : 0xFFA0A0A0, 255);
    }
    // Draft: a pencil-grey "D" box.
    Square(icons(8), 0xFFFFF0B0);
    icons(8).FillRect(4, 3, 1, 6, kBlack);
    icons(8).FillRect(5, 3, 2, 1, kBlack);
    icons(8).FillRect(5, 8, 2, 1, kBlack);
    icons(8).FillRect(7, 4, 1, 4, kBlack);
    // Lock: a shackle over a body, on the transparent key colour.
    CImage32& lock = icons(9);
    lock.Resize(9, 14);
    lock.Fill(kKey);
    lock.DrawRectOutline(2, 1, 5, 6, 0xFF404040, 255);
    lock.FillRect(0, 6, 9, 8, 0xFFD0A000);
    lock.DrawRectOutline(0, 6, 9, 8, 0xFF404040, 255);
    lock.FillRect(4, 9, 1, 3, kBlack);
    // Clip: an arrow bending down into the base layer.
    CImage32& clip = icons(10);
    clip.Resize(9, 10);
    clip.Fill(kWhite);
    clip.FillRect(1, 0, 2, 6, 0xFF404040);
    clip.FillRect(1, 5, 6, 2, 0xFF404040);
    clip.FillRect(5, 3, 1, 6, 0xFF404040);
    clip.FillRect(6, 4, 1, 4, 0xFF404040);
    clip.FillRect(7, 5, 1, 2, 0xFF404040);
}

}  // namespace tavu
