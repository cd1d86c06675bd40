/*
 * Paints the editor's small pictures into images that the caller owns. Each drawing function
 * resizes the image, fills it over whatever it held and then draws on top, so one image can serve
 * for icon after icon, as the editor's constructor does. A number out of range still gives a
 * picture, because each function has one that it falls back to.
 */
#include "panels/scene3d_editor/editor_icons3d.h"

namespace tavu {

namespace {

constexpr uint32_t kInk = 0xff000000;
constexpr uint32_t kKey = 0xff0000ff;

void Line(CImage32& icon, double x0, double y0, double x1, double y1, uint32_t colour = kInk) {
    icon.DrawLine(x0, y0, x1, y1, colour, 255);
}

}  // namespace

void DrawAxisIcon3D(CImage32& icon, int32_t axis) {
    static const int32_t sizes[3][2] = {{16, 15}, {15, 20}, {13, 15}};
    // Any axis outside 0 to 2 is drawn as X, which also keeps the index inside the size table.
    axis = axis < 0 || axis > 2 ? 0 : axis;
    const int32_t w = sizes[axis][0], h = sizes[axis][1];
    icon.Resize(w, h);
    icon.Fill(kKey);
    // A white tag with a dark letter, readable over any line.
    icon.FillRect(1, 1, w - 2, h - 2, 0xffffffff);
    icon.DrawRectOutline(1, 1, w - 2, h - 2, 0xff404040, 255);
    // The letter must differ from the key colour, or it would be left out with the background; Z's
    // 0xff0000c0 is a darker blue than the key's 0xff0000ff.
    const uint32_t colour = axis == 0 ? 0xffc00000 : axis == 1 ? 0xff008000 : 0xff0000c0;
    const double l = 4, r = w - 5, t = 4, b = h - 5;
    if (axis == 0) {
        Line(icon, l, t, r, b, colour);
        Line(icon, r, t, l, b, colour);
    } else if (axis == 1) {
        // On the 15 x 20 tag the letter spans 4 to 10 across and 4 to 15 down, so the arms meet at
        // (7, 9.5); doubles keep the half.
        const double mx = (l + r) / 2, my = (t + b) / 2;
        Line(icon, l, t, mx, my, colour);
        Line(icon, r, t, mx, my, colour);
        Line(icon, mx, my, mx, b, colour);
    } else {
        Line(icon, l, t, r, t, colour);
        Line(icon, r, t, l, b, colour);
        Line(icon, l, b, r, b, colour);
    }
}

void DrawTypeIcon3D(CImage32& icon, int32_t slot) {
    icon.Resize(12, 12);
    icon.Fill(0xffffffff);
    switch (slot) {
        case 0:  // camera: a body and a lens
            icon.DrawRectOutline(1, 3, 7, 6, kInk, 255);
            Line(icon, 8, 5, 10, 3);
            Line(icon, 10, 3, 10, 9);
            Line(icon, 10, 9, 8, 7);
            break;
        case 1:  // box
            // Given as position and size: the front face spans 1 to 7 across and 4 to 10 down, and
            // the slanted edges start from those corners.
            icon.DrawRectOutline(1, 4, 7, 7, kInk, 255);
            Line(icon, 1, 4, 4, 1);
            Line(icon, 4, 1, 10, 1);
            Line(icon, 10, 1, 10, 7);
            Line(icon, 10, 7, 7, 10);
            Line(icon, 7, 4, 10, 1);
            break;
        case 2:  // plane
            Line(icon, 0, 9, 4, 3);
            Line(icon, 4, 3, 11, 3);
            Line(icon, 11, 3, 7, 9);
            Line(icon, 7, 9, 0, 9);
            break;
        case 3:  // roof
            Line(icon, 1, 9, 6, 2);
            Line(icon, 6, 2, 11, 9);
            Line(icon, 1, 9, 11, 9);
            break;
        case 4:  // stairway
            Line(icon, 1, 10, 1, 8);
            Line(icon, 1, 8, 4, 8);
            Line(icon, 4, 8, 4, 5);
            Line(icon, 4, 5, 7, 5);
            Line(icon, 7, 5, 7, 2);
            Line(icon, 7, 2, 10, 2);
            Line(icon, 10, 2, 10, 10);
            Line(icon, 10, 10, 1, 10);
            break;
        // Slot 5 arrives here, and so does any number without a case.
        default:  // mesh: a triangle fan
            Line(icon, 1, 10, 6, 1);
            Line(icon, 6, 1, 10, 10);
            Line(icon, 10, 10, 1, 10);
            Line(icon, 6, 1, 5, 10);
            Line(icon, 3, 6, 8, 6);
            break;
    }
}

void DrawToolIcon3D(CImage32& icon, int32_t tool) {
    // The editor's tool strip repeats this size when it copies, places and shades the icons, so
    // the two must change together.
    icon.Resize(24, 20);
    icon.Fill(0xfff0f0f0);
    icon.DrawRectOutline(0, 0, 24, 20, 0xff808080, 255);
    // Only 0 and 1 are tested; every other number gets the turning arrow.
    if (tool == 0) {  // an arrow pointer
        Line(icon, 8, 3, 8, 15);
        Line(icon, 8, 3, 16, 11);
        Line(icon, 16, 11, 11, 11);
        Line(icon, 11, 11, 8, 15);
        Line(icon, 11, 11, 14, 17);
    } else if (tool == 1) {  // four arrows
        Line(icon, 12, 3, 12, 16);
        Line(icon, 5, 10, 19, 10);
        Line(icon, 12, 3, 10, 5);
        Line(icon, 12, 3, 14, 5);
        Line(icon, 12, 16, 10, 14);
        Line(icon, 12, 16, 14, 14);
        Line(icon, 5, 10, 7, 8);
        Line(icon, 5, 10, 7, 12);
        Line(icon, 19, 10, 17, 8);
        Line(icon, 19, 10, 17, 12);
    } else {  // a turning arrow
        Line(icon, 7, 13, 6, 9);
        Line(icon, 6, 9, 8, 6);
        Line(icon, 8, 6, 12, 4);
        Line(icon, 12, 4, 16, 6);
        Line(icon, 16, 6, 18, 10);
        Line(icon, 18, 10, 16, 14);
        Line(icon, 16, 14, 14, 12);
        Line(icon, 16, 14, 18, 16);
    }
}

}  // namespace tavu
