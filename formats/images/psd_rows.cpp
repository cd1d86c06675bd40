/*
 * Encodes rows into per-slot buffers and writes the finished pieces to the file in order. The
 * constructor allocates the buffers once; Write cuts the h rows into pieces and hands MakeInOrder
 * two callbacks, one that fills a slot from the source and one that writes that slot out. What
 * passes between them is the slot: its packed rows, laid end to end, and their sizes.
 */
#include "formats/images/psd_rows.h"

#include <algorithm>
#include <climits>

#include "formats/images/psd_layout.h"
#include "formats/images/write_pieces.h"
#include "image/file_seek.h"
#include "image/ordered_pieces.h"

namespace tavu {

namespace {

// The most rows a slot holds: those of the largest piece.
int32_t PieceRowsFor(int32_t rowBytes) { return WritePieceRows(rowBytes, INT32_MAX); }

// Mirrors the constructor's allocations: scratch, the two row buffers bytes and same, packed, and
// a 4-byte size per row. A buffer added there must be counted here too, or HeldBytes answers too
// little.
int64_t SlotBytes(int32_t rowBytes, size_t scratchWords) {
    const int64_t rows = PieceRowsFor(rowBytes);
    return int64_t(scratchWords) * 4 + 2 * int64_t(rowBytes) + rows * PackBitsBound(rowBytes) + rows * 4;
}

}  // namespace

CPsdRowPacker::CPsdRowPacker(int32_t rowBytes, size_t scratchWords)
    : rowBytes_(std::max(rowBytes, 1)), pieceRows_(PieceRowsFor(rowBytes)), slots_(size_t(InOrderWindow())) {
    for (TSlot& slot : slots_) {
        slot.scratch.assign(scratchWords, 0);
        slot.bytes.assign(size_t(rowBytes_), 0);
        slot.same.assign(size_t(rowBytes_), 0);
        slot.packed.resize(size_t(pieceRows_) * size_t(PackBitsBound(rowBytes_)));
        slot.sizes.resize(size_t(pieceRows_));
    }
}

int64_t CPsdRowPacker::HeldBytes(int32_t rowBytes, size_t scratchWords) {
    return WriteWindowBytes(SlotBytes(std::max(rowBytes, 1), scratchWords));
}

int64_t CPsdRowPacker::Write(CFileSeek* file, bool packBits, int32_t w, int32_t h, uint8_t* lengths,
                             const TSource& source, const std::function<void(int32_t)>& taken) {
    if (w < 1 || h < 1) return 0;
    w = std::min(w, rowBytes_);
    // Cut by rowBytes_, not w, and capped at pieceRows_, so that a piece fits the slot's buffers.
    // With h = 10 and 4 rows a piece, pieces is 13 / 4 = 3, the last of 2 rows.
    const int32_t pieceRows = std::min(WritePieceRows(rowBytes_, h), pieceRows_);
    const int32_t pieces = (h + pieceRows - 1) / pieceRows;
    // slots_ was sized at construction, so a window that has grown since is held to the slots
    // there are.
    const int32_t window = std::min(int32_t(slots_.size()), InOrderWindow());
    int64_t total = 0;
    MakeInOrder(
        pieces, window,
        [&](int32_t piece, int32_t s) {
            TSlot& slot = slots_[size_t(s)];
            const int32_t first = piece * pieceRows, end = std::min(h, first + pieceRows);
            uint8_t* out = slot.packed.data();
            for (int32_t r = first; r < end; ++r) {
                const TChannelRow row = source(r, slot.scratch.data(), slot.bytes.data());
                const uint8_t* bytes = row.bytes;
                if (!bytes && (!packBits || !row.asRun)) {
                    // same is filled over its whole length, so it holds one value throughout and
                    // testing two of its bytes is enough.
                    if (slot.same[0] != row.value || slot.same[size_t(w) - 1] != row.value)
                        std::fill(slot.same.begin(), slot.same.end(), row.value);
                    bytes = slot.same.data();
                }
                int32_t n = w;
                if (!packBits) std::copy(bytes, bytes + w, out);
                else n = bytes ? PackBitsEncode(bytes, w, out) : PackBitsEncodeRun(w, row.value, out);
                slot.sizes[size_t(r - first)] = n;
                out += n;
            }
        },
        [&](int32_t piece, int32_t s) {
            const TSlot& slot = slots_[size_t(s)];
            const int32_t first = piece * pieceRows, end = std::min(h, first + pieceRows);
            int64_t bytes = 0;
            for (int32_t r = first; r < end; ++r) {
                const int32_t n = slot.sizes[size_t(r - first)];
                if (lengths) StoreBe16(lengths + size_t(r) * 2, uint16_t(n));
                bytes += n;
            }
            file->Write(slot.packed.data(), bytes);
            total += bytes;
            if (taken) taken(end);
            return true;
        });
    return total;
}

}  // namespace tavu
