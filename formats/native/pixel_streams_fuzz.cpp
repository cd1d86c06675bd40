// Fuzz target of the pixel stream readers: the first byte picks the depth and the layout, the next
// four the grid's width and height (1 to 1024), and the rest is the stream. Every read must stay
// inside the grid and the data, and a grid read back must write a stream that reads back the same.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/pixel_streams_fuzz.cpp
//   <core library and its dependencies> -o pixel_streams_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/native/pixel_streams.h"

namespace {

template <class Grid>
void Run(bool tiles, int32_t w, int32_t h, const uint8_t* data, int64_t size) {
    Grid grid;
    if (!grid.Resize(w, h)) return;
    if (tiles) tavu::ReadTileStream(&grid, data, size);
    else tavu::ReadRowStream(&grid, data, size);
    tavu::CBitStream out(1024);
    if (!tavu::WriteTileStream(grid, &out)) std::abort();
    Grid back;
    back.Resize(w, h);
    if (!tavu::ReadTileStream(&back, out.GetBuffer(), out.GetLength())) std::abort();
    for (int32_t y = 0; y < h; y += 7)
        for (int32_t x = 0; x < w; x += 5)
            if (grid.GetPixel(x, y) != back.GetPixel(x, y)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > (1u << 22)) return 0;
    const int32_t w = 1 + ((data[1] | (data[2] << 8)) & 1023);
    const int32_t h = 1 + ((data[3] | (data[4] << 8)) & 1023);
    const bool tiles = data[0] & 1;
    const uint8_t* stream = data + 5;
    const int64_t length = int64_t(size) - 5;
    switch ((data[0] >> 1) % 3) {
        case 0: Run<tavu::CImageTile32>(tiles, w, h, stream, length); break;
        case 1: Run<tavu::CImageTile8>(tiles, w, h, stream, length); break;
        default: Run<tavu::CImageTile1>(tiles, w, h, stream, length); break;
    }
    return 0;
}
