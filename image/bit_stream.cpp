/*
 * Keeps the data in one block, from the heap or the system, with a single cursor (a byte index and
 * a bit index of 0 to 7) shared by writing and reading. A writer reserves room, stores, advances
 * the cursor, then raises the written length, which is the limit the readers check. At a byte
 * boundary whole bytes are copied directly; at a bit position the same calls go through a
 * bit-by-bit loop. Reading back needs a Rewind after the last write.
 */
#include "image/bit_stream.h"

#include <cstdlib>
#include <cstring>

#include "platform/memory_advice.h"

namespace tavu {

CBitStream::CBitStream(int32_t step) : initialStep_(step), step_(step) {}

CBitStream::~CBitStream() {
    Clear();
}

void CBitStream::Clear() {
    // Each block goes back to the allocator it came from, and the system one needs its size, so
    // this runs before capacity_ is zeroed. On a repeated call free gets null and does nothing.
    if (systemBlock_)
        platform::FreeZeroedBlock(buffer_, size_t(capacity_));
    else
        std::free(buffer_);
    buffer_ = nullptr;
    systemBlock_ = false;
    capacity_ = 0;
    bytePos_ = 0;
    bitPos_ = 0;
    length_ = 0;
    step_ = initialStep_;
}

bool CBitStream::Rewind() {
    bytePos_ = 0;
    bitPos_ = 0;
    return true;
}

void CBitStream::Reset() {
    // Clearing up to length_ is enough, since no writer touches a byte past it.
    if (buffer_) std::memset(buffer_, 0, size_t(length_));
    bytePos_ = 0;
    bitPos_ = 0;
    length_ = 0;
}

bool CBitStream::Reserve(int64_t n) {
    if (n < 0) n = 0;
    const int64_t partial = bitPos_ != 0 ? 1 : 0;
    const int64_t need = n + bytePos_ + partial;
    if (need <= capacity_) return true;
    // A step below 1 would never grow; treat it as byte-wise growth.
    const int64_t step = step_ > 0 ? step_ : 1;
    // The growth is added to the current capacity, not measured from the shortfall: with step and
    // capacity 1024 and the cursor at 0, n = 3000 gives (2 + 1) * 1024 = 3072, so 4096 in all.
    const int64_t grow = n + partial < step ? step : (n / step + 1) * step;
    int64_t newCapacity = capacity_ + grow;
    if (newCapacity < need) newCapacity = need;
    // A system block cannot go through realloc. The old one is freed only after the copy, so a
    // failed allocation leaves the stream as it was.
    if (systemBlock_) {
        auto* moved = static_cast<uint8_t*>(platform::AllocateZeroedBlock(size_t(newCapacity)));
        if (!moved) return false;
        std::memcpy(moved, buffer_, size_t(capacity_));
        platform::FreeZeroedBlock(buffer_, size_t(capacity_));
        buffer_ = moved;
        capacity_ = newCapacity;
        return true;
    }
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(buffer_, size_t(newCapacity)));
    if (!grown) return false;
    // realloc leaves the added bytes undefined, and bits that are skipped or not yet written must
    // be zero.
    std::memset(grown + capacity_, 0, size_t(newCapacity - capacity_));
    buffer_ = grown;
    capacity_ = newCapacity;
    return true;
}

bool CBitStream::ReserveSystemBlock(int64_t capacity) {
    // A buffer left by an earlier Reserve also refuses, even with nothing written; Clear has to
    // come first.
    if (buffer_ || capacity <= 0) return false;
    buffer_ = static_cast<uint8_t*>(platform::AllocateZeroedBlock(size_t(capacity)));
    if (!buffer_) return false;
    systemBlock_ = true;
    capacity_ = capacity;
    return true;
}

// Index i counts from the cursor: at bit 3, i = 6 is bit 1 of the next byte. Nothing is checked
// here, so callers first use Reserve or CanRead.
bool CBitStream::GetStreamBit(int64_t i) const {
    const int64_t at = bitPos_ + i;
    return (buffer_[bytePos_ + at / 8] >> (at % 8)) & 1;
}

void CBitStream::SetStreamBit(int64_t i, bool on) {
    const int64_t at = bitPos_ + i;
    uint8_t& b = buffer_[bytePos_ + at / 8];
    const uint8_t mask = uint8_t(1u << (at % 8));
    b = on ? uint8_t(b | mask) : uint8_t(b & ~mask);
}

// A partly filled byte counts as whole. The length only grows here, so overwriting after Rewind
// does not shorten the stream.
void CBitStream::NoteWritten() {
    const int64_t end = bytePos_ + (bitPos_ != 0 ? 1 : 0);
    if (end > length_) length_ = end;
}

// True when the bytes that `bits` bits from the cursor touch all lie within what was written.
bool CBitStream::CanRead(int64_t bits) const {
    if (!buffer_ || bits < 1) return false;
    const int64_t touched = (bitPos_ + bits + 7) / 8;
    return bytePos_ + touched <= length_;
}

void CBitStream::AdvanceBits(int64_t bits) {
    const int64_t at = bitPos_ + bits;
    bytePos_ += at / 8;
    bitPos_ = int(at % 8);
}

bool CBitStream::WriteInt32(int32_t value) {
    if (bitPos_ != 0) return WriteBitsValue(value, 32);
    if (!Reserve(4)) return false;
    const uint32_t v = uint32_t(value);
    uint8_t* p = buffer_ + bytePos_;
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
    bytePos_ += 4;
    NoteWritten();
    return true;
}

bool CBitStream::WriteBytes(const void* bytes, int64_t n) {
    if (n <= 0) return true;
    if (bitPos_ != 0) return WriteBits(bytes, n * 8);
    if (!Reserve(n)) return false;
    std::memcpy(buffer_ + bytePos_, bytes, size_t(n));
    bytePos_ += n;
    NoteWritten();
    return true;
}

bool CBitStream::WriteBits(const void* source, int64_t count) {
    if (count <= 0) return false;
    // Beyond the count / 8 whole bytes, the bits at both ends touch at most two more: 7 bits from
    // bit 7 end in the second byte.
    if (!Reserve(count / 8 + 2)) return false;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    for (int64_t i = 0; i < count; ++i) SetStreamBit(i, (src[i / 8] >> (i % 8)) & 1);
    AdvanceBits(count);
    NoteWritten();
    return true;
}

bool CBitStream::WriteBitsValue(int32_t value, int count) {
    if (count < 1 || count > 32) return false;
    const uint32_t v = uint32_t(value);
    // Splitting by shifts puts the low byte first whatever the processor's byte order.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return WriteBits(b, count);
}

bool CBitStream::AlignToByte(bool fill) {
    if (bitPos_ == 0) return true;
    if (!Reserve(1)) return false;
    // -1 has all bits set, so its low bits serve as the fill; at bit 3, five are written.
    return WriteBitsValue(fill ? -1 : 0, 8 - bitPos_);
}

bool CBitStream::AlignTo4(bool fill) {
    if (bitPos_ == 0 && bytePos_ % 4 == 0) return true;
    if (bitPos_ != 0 && !AlignToByte(fill)) return false;
    // From byte 5, bit 3, the byte completes to 6, rest is 2 and two pad bytes lead to 8.
    const int64_t rest = bytePos_ % 4;
    if (rest == 0) return true;
    const uint8_t pad[4] = {0, 0, 0, 0};
    const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    return WriteBytes(fill ? ones : pad, 4 - rest);
}

int32_t CBitStream::ReadInt32() {
    // Off a byte boundary 32 bits touch five bytes; ReadBits checks the fifth. A stored 0 looks
    // like a failure, except that the cursor moves.
    if (!buffer_ || bytePos_ + 4 > length_) return 0;
    if (bitPos_ != 0) {
        uint8_t b[4] = {0, 0, 0, 0};
        if (!ReadBits(b, 32)) return 0;
        return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    const uint8_t* p = buffer_ + bytePos_;
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    bytePos_ += 4;
    return int32_t(v);
}

bool CBitStream::ReadBytes(void* destination, int64_t n) {
    if (n < 1 || !buffer_ || bytePos_ + n > length_) return false;
    if (bitPos_ != 0) return ReadBits(destination, n * 8);
    std::memcpy(destination, buffer_ + bytePos_, size_t(n));
    bytePos_ += n;
    return true;
}

bool CBitStream::ReadBits(void* destination, int64_t count) {
    // The whole span is checked before the loop, so a failed read leaves the destination
    // untouched.
    if (!CanRead(count)) return false;
    uint8_t* dst = static_cast<uint8_t*>(destination);
    for (int64_t i = 0; i < count; ++i) {
        const uint8_t mask = uint8_t(1u << (i % 8));
        uint8_t& d = dst[i / 8];
        d = GetStreamBit(i) ? uint8_t(d | mask) : uint8_t(d & ~mask);
    }
    AdvanceBits(count);
    return true;
}

bool CBitStream::SkipToAlign(int n) {
    if (n <= 0) return true;
    if (bitPos_ != 0 && !SkipBits(8 - bitPos_)) return false;
    // From byte 9 with n = 4 this skips 3. The skips reserve room and ignore the written length,
    // so the cursor may pass it; later reads then fail.
    if (n != 1 && bytePos_ % n != 0 && !SkipBytes(n - bytePos_ % n)) return false;
    return true;
}

bool CBitStream::SkipBytes(int64_t n) {
    if (n < 0) {
        // Moving back keeps the bit position unless the start is passed, which clears both.
        bytePos_ += n;
        if (bytePos_ < 0) bytePos_ = bitPos_ = 0;
        return true;
    }
    if (!Reserve(n)) return false;
    bytePos_ += n;
    return true;
}

bool CBitStream::SkipBits(int64_t n) {
    const bool back = n < 0;
    const int64_t m = back ? -n : n;
    const int64_t b = m / 8;
    const int c = int(m % 8);
    if (back) {
        bitPos_ -= c;
        // Borrows from the byte index: byte 2, bit 1 moved by -3 gives bit -2, which becomes byte
        // 1, bit 6.
        if (bitPos_ < 0) {
            bitPos_ += 8;
            bytePos_ -= 1;
        }
        bytePos_ -= b;
        if (bytePos_ < 0) bytePos_ = bitPos_ = 0;
        return true;
    }
    if (!Reserve(b + 2)) return false;
    bytePos_ += b;
    bitPos_ += c;
    if (bitPos_ > 7) {
        bitPos_ &= 7;
        bytePos_ += 1;
    }
    return true;
}

}  // namespace tavu
