// Builds packed bitmaps for the reader's tests: a 40-byte header, palette entries, optional colour
// masks and the rows as given (bottom-up, already padded).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dib_header.h"
#include "platform/little_endian.h"

namespace tavu::testdib {

struct Spec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 24;
    uint32_t compression = platform::kDibRgb;
    uint32_t clrUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // written after the palette when not empty
    std::vector<uint8_t> rows;
};

inline std::vector<uint8_t> Build(const Spec& s) {
    platform::DibInfoHeader h;
    h.width = s.width;
    h.height = s.height;
    h.bitCount = s.bits;
    h.compression = s.compression;
    h.clrUsed = s.clrUsed;
    std::vector<uint8_t> out(platform::kDibInfoHeaderSize);
    platform::WriteDibInfoHeader(h, out.data());
    for (uint32_t v : s.palette) {
        out.resize(out.size() + 4);
        platform::StoreLe32(out.data() + out.size() - 4, v);
    }
    for (uint32_t v : s.masks) {
        out.resize(out.size() + 4);
        platform::StoreLe32(out.data() + out.size() - 4, v);
    }
    out.insert(out.end(), s.rows.begin(), s.rows.end());
    return out;
}

}  // namespace tavu::testdib
