/*
 * Builds a byte sequence in one heap block that doubles as needed. Every appending method goes
 * through Append, which calls Grow until the new bytes and a terminator fit. A static one-byte
 * text replaces the block when Clear cannot allocate, so the code that frees or resizes must tell
 * the two apart.
 */
#include "image/string_merge.h"

#include <cstdlib>
#include <cstring>

#include "platform/memory_backstop.h"

namespace tavu {

namespace {
// Stands in for the block when even the first 16 bytes could not be had, so that GetData is never null.
char g_emptyText[1] = {0};
constexpr int64_t kInitialCapacity = 16;
}  // namespace

CStringMerge::CStringMerge() {
    // data_ is still null here, which free accepts.
    Clear();
}

CStringMerge::~CStringMerge() {
    if (data_ != g_emptyText) std::free(data_);
}

void CStringMerge::Clear() {
    if (data_ != g_emptyText) std::free(data_);
    size_ = 0;
    data_ = static_cast<char*>(std::calloc(kInitialCapacity, 1));
    if (data_) {
        capacity_ = kInitialCapacity;
    } else {
        data_ = g_emptyText;
        capacity_ = 1;
    }
}

bool CStringMerge::Grow() {
    const int64_t newCapacity = capacity_ < kInitialCapacity ? kInitialCapacity : capacity_ * 2;
    if (!platform::RoomForLargeBlock(size_t(newCapacity))) return false;
    char* grown;
    if (data_ == g_emptyText) {
        grown = static_cast<char*>(std::malloc(size_t(newCapacity)));
    } else {
        grown = static_cast<char*>(std::realloc(data_, size_t(newCapacity)));
    }
    // A failed realloc keeps the old block valid, so the members stay as they are.
    if (!grown) return false;
    data_ = grown;
    capacity_ = newCapacity;
    std::memset(data_ + size_, 0, size_t(capacity_ - size_));
    return true;
}

int64_t CStringMerge::Append(const void* bytes, int64_t n) {
    if (n <= 0) return 0;
    // One byte is reserved for the terminator: 15 bytes fit a capacity of 16, a 16th makes it
    // grow.
    while (capacity_ - 1 < size_ + n) {
        if (!Grow()) return 0;
    }
    std::memcpy(data_ + size_, bytes, size_t(n));
    size_ += n;
    return n;
}

void CStringMerge::AppendString(const char* text) {
    Append(text, int64_t(std::strlen(text)));
}

void CStringMerge::AppendNewLine() {
    Append("\r\n", 2);
}

void CStringMerge::AppendUInt32(uint32_t value) {
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Append(b, 4);
}

void CStringMerge::AppendUInt16(uint16_t value) {
    const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    Append(b, 2);
}

void CStringMerge::AppendByte(uint8_t value) {
    Append(&value, 1);
}

void CStringMerge::PadToMultiple(int n) {
    if (n != 2 && n != 4) return;
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    // A size of 5 padded to 4 leaves rest 1 and adds 3 zeros.
    const int64_t rest = size_ % n;
    if (rest != 0) Append(zeros, n - rest);
}

}  // namespace tavu
