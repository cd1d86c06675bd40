// The rows of a PSD channel or merged plane, encoded on the worker threads and written in order
// (image/ordered_pieces.h). A PackBits row depends on nothing but its own bytes, so the rows are cut
// into pieces of a few rows; each slot of the window has its own row buffers, and what the writer
// holds is the window whatever the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "image/progress.h"

namespace tavu {

class CFileSeek;

// One row of a channel: its w bytes, or (bytes null) w copies of one value.
struct TChannelRow {
    const uint8_t* bytes = nullptr;
    uint8_t value = 0;
    // With PackBits, copies are encoded as a run of 120-byte packets (PackBitsEncodeRun) unless the
    // writer of the depth encodes them like any other row.
    bool asRun = true;
};

class CPsdRowPacker {
public:
    // The widest row that will be written, and the 32-bit words of the buffer each source reads its
    // grid's row into (0 for none).
    CPsdRowPacker(int32_t rowBytes, size_t scratchWords);

    // Row r of the rows written, made on any thread: scratch is the slot's grid row buffer, bytes a
    // buffer of the row's w bytes that the answer may point to.
    using TSource = std::function<TChannelRow(int32_t r, uint32_t* scratch, uint8_t* bytes)>;

    // Writes h rows of w bytes (w at most the constructor's rowBytes), raw or as PackBits with each
    // row's length stored big-endian into lengths[2 r], and answers the bytes written. `taken`,
    // when given, hears on the calling thread how many rows are written after each piece.
    int64_t Write(CFileSeek* file, bool packBits, int32_t w, int32_t h, uint8_t* lengths, const TSource& source,
                  const std::function<void(int32_t rows)>& taken = nullptr);

    // What a packer of these rows holds with the worker threads there are now.
    static int64_t HeldBytes(int32_t rowBytes, size_t scratchWords);

private:
    struct TSlot {
        std::vector<uint32_t> scratch;
        std::vector<uint8_t> bytes, same, packed;
        std::vector<int32_t> sizes;
    };
    int32_t rowBytes_;
    int32_t pieceRows_;
    std::vector<TSlot> slots_;
};

}  // namespace tavu
