/*
 * Computes the masks and set-bit counts at compile time and hands out one shared constant table by
 * reference.
 */
#include "image/bit_tables.h"

#include <bit>

namespace tavu {

namespace {

constexpr TBitTables BuildBitTables() {
    TBitTables t{};
    for (int i = 0; i < 8; ++i) {
        t.bit[i] = 1 << i;
        t.lowMask[i] = (1 << i) - 1;
        // The outer mask drops bits shifted past bit 7: for i = 3, 0x7F8 becomes 0xF8.
        t.highMask[i] = (0xFF << i) & 0xFF;
        t.lowMaskThrough[i] = (2 << i) - 1;
    }
    for (unsigned v = 0; v < 256; ++v) t.bitCount8[v] = std::popcount(v);
    for (unsigned v = 0; v < 16; ++v) t.bitCount4[v] = std::popcount(v);
    for (unsigned v = 0; v < 4; ++v) t.bitCount2[v] = std::popcount(v);
    return t;
}

constexpr TBitTables kBitTables = BuildBitTables();

}  // namespace

const TBitTables& GetBitTables() {
    return kBitTables;
}

}  // namespace tavu
