// Byte-order swaps for the readers and writers of big-endian formats. Every function works in place
// on the memory of the value; the program's own streams are little-endian, the machine's order.
#pragma once

#include <cstdint>

namespace tavu {

// Reverses the order of 2, 4 or 8 bytes at p; any other size leaves the bytes as they are.
void SwapByteOrder(void* p, int size);

inline void SwapByteOrder16(void* p) { SwapByteOrder(p, 2); }
inline void SwapByteOrder32(void* p) { SwapByteOrder(p, 4); }

// The conditional forms take a flag that says whether the stored order differs from the machine's.
inline void SwapByteOrder16If(void* p, bool swap) {
    if (swap) SwapByteOrder16(p);
}
// Used for every 4-byte field type (integers and floats alike).
inline void SwapByteOrder32If(void* p, bool swap) {
    if (swap) SwapByteOrder32(p);
}

// high * 256 + low; for example the "BM" signature of a bitmap file.
inline uint16_t MakeUInt16(uint8_t low, uint8_t high) { return uint16_t(high * 256 + low); }

}  // namespace tavu
