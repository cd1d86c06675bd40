/*
 * Paints a small picture, kept as rows of text, into the caller's image pixel by pixel.
 */
#include "app/default_cursor_picture.h"

#include "image/image32.h"

namespace tavu {

namespace {

// One character per pixel: # black, W white, . pure blue.
constexpr const char* kRows[21] = {
    "#...........", "##..........", "#W#.........", "#WW#........", "#WWW#.......", "#WWWW#......",
    "#WWWWW#.....", "#WWWWWW#....", "#WWWWWWW#...", "#WWWWWWWW#..", "#WWWWWWWWW#.", "#WWWWWW#####",
    "#WWW#WW#....", "#WW##WW#....", "#W#..#WW#...", "##...#WW#...", "#.....#WW#..", "......#WW#..",
    ".......#WW#.", ".......#WW#.", "........##..",
};

}  // namespace

void DrawDefaultCursorPicture(CImage32* image) {
    // When the resize fails nothing is drawn, and the caller is not told.
    if (!image->Resize(12, 21)) return;
    for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const char c = kRows[y][x];
            // Colours are opaque 0xAARRGGBB; row 2, "#W#.........", gives black, white, black and
            // nine blue pixels.
            image->SetPixel(x, y, c == '#' ? 0xFF000000u : c == 'W' ? 0xFFFFFFFFu : 0xFF0000FFu);
        }
}

}  // namespace tavu
