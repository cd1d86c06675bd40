// Growable memory stream with a cursor that counts bytes and bits. Bits are taken least significant
// first, so a 32-bit integer written at a byte boundary is stored little-endian, exactly as its bytes.
// The document writers build their blocks in it and the undo tile packer writes packed tiles into it
// and reads them back.
#pragma once

#include <cstdint>

namespace tavu {

class CBitStream {
public:
    // step: growth step in bytes (1 KiB for small blocks, 1 MiB for chunk and tile packing).
    explicit CBitStream(int32_t step);
    ~CBitStream();
    CBitStream(const CBitStream&) = delete;
    CBitStream& operator=(const CBitStream&) = delete;

    // Frees the buffer and returns to the state after construction.
    void Clear();
    // Moves the cursor to the start, keeping what was written, so that it can be read back.
    bool Rewind();
    // Forgets what was written but keeps the buffer, zeroed, so that the stream can be written
    // again from the start without growing.
    void Reset();
    // Makes room for n more bytes after the cursor, growing by whole steps. The bytes it adds are
    // zero. False when memory ran out; the stream then keeps its old buffer.
    bool Reserve(int64_t n);
    // Gives an empty stream a buffer of `capacity` bytes taken straight from the system
    // (platform/memory_advice.h), for a large block written once and kept (a packed undo snapshot):
    // its memory goes back to the system whole when the stream is cleared, instead of staying with
    // the heap. False, the stream unchanged, when it is not empty or memory ran out.
    bool ReserveSystemBlock(int64_t capacity);

    // Writers. False means nothing was written and the cursor did not move.
    bool WriteInt32(int32_t value);
    bool WriteBytes(const void* bytes, int64_t n);
    // The first count bits of the source: bit j of the source is bit j % 8 of its byte j / 8.
    bool WriteBits(const void* source, int64_t count);
    // The low count bits (1 to 32) of the value.
    bool WriteBitsValue(int32_t value, int count);
    // Completes the current byte with 1-bits (fill set) or 0-bits.
    bool AlignToByte(bool fill);
    // Completes the byte, then pads with 0xFF (fill set) or 0x00 bytes up to a multiple of 4.
    bool AlignTo4(bool fill);

    // Readers never pass the last byte written, whatever the capacity. A failed read moves nothing;
    // ReadInt32 then answers 0.
    int32_t ReadInt32();
    bool ReadBytes(void* destination, int64_t n);
    // The next count bits into destination bits 0 to count - 1; later destination bits are untouched.
    bool ReadBits(void* destination, int64_t count);
    // Reading counterpart of the alignment: to the next byte, then to the next multiple of n.
    bool SkipToAlign(int n);

    // Cursor moves; n may be negative. Moving back before the start stops at the start. Moving
    // forward reserves room, so a stream being written grows.
    bool SkipBytes(int64_t n);
    bool SkipBits(int64_t n);

    const uint8_t* GetBuffer() const { return buffer_; }
    int64_t GetCapacity() const { return capacity_; }
    int64_t GetBytePos() const { return bytePos_; }
    int GetBitPos() const { return bitPos_; }
    // Bytes written so far: the end of the furthest byte any write has touched.
    int64_t GetLength() const { return length_; }

private:
    bool GetStreamBit(int64_t i) const;
    void SetStreamBit(int64_t i, bool on);
    void NoteWritten();
    bool CanRead(int64_t bits) const;
    void AdvanceBits(int64_t bits);

    int32_t initialStep_;
    int32_t step_;
    int64_t capacity_ = 0;
    int64_t bytePos_ = 0;
    int bitPos_ = 0;
    int64_t length_ = 0;
    uint8_t* buffer_ = nullptr;
    // The buffer was taken from the system, not from the heap.
    bool systemBlock_ = false;
};

}  // namespace tavu
