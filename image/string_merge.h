// Growable byte builder. At least one zero byte always follows the contents, so text built in it is a
// terminated string at every moment.
#pragma once

#include <cstdint>

namespace tavu {

class CStringMerge {
public:
    CStringMerge();
    ~CStringMerge();
    CStringMerge(const CStringMerge&) = delete;
    CStringMerge& operator=(const CStringMerge&) = delete;

    // Drops the contents and starts again with a block of 16 zero bytes.
    void Clear();
    // Doubles the capacity and zero-fills everything after the contents. False when memory ran out;
    // the block is then unchanged.
    bool Grow();
    // Appends n bytes and answers n; answers 0 and appends nothing when n is not positive or memory
    // ran out.
    int64_t Append(const void* bytes, int64_t n);
    // Appends a terminated text without its terminator.
    void AppendString(const char* text);
    void AppendNewLine();
    // Little-endian integers of 4, 2 and 1 bytes.
    void AppendUInt32(uint32_t value);
    void AppendUInt16(uint16_t value);
    void AppendByte(uint8_t value);
    // For n = 2 or 4: appends zero bytes until the size is a multiple of n. Other n do nothing.
    void PadToMultiple(int n);

    int64_t GetSize() const { return size_; }
    int64_t GetCapacity() const { return capacity_; }
    // The contents followed by at least one zero byte.
    const char* GetData() const { return data_; }

private:
    char* data_ = nullptr;
    int64_t capacity_ = 0;
    int64_t size_ = 0;
};

}  // namespace tavu
