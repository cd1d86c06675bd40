// The reading side of a PSD file: the file or a block of memory read through one buffer, with its
// size and the position always known, so that every length and offset a file gives can be checked
// against what is there before anything is allocated for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tavu {

class CPsdInput {
public:
    CPsdInput() = default;
    ~CPsdInput();
    CPsdInput(const CPsdInput&) = delete;
    CPsdInput& operator=(const CPsdInput&) = delete;

    // Shift-JIS path; false when the file cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    // Reads the bytes in place; they must outlive the input.
    void OpenMemory(const uint8_t* data, size_t size);
    // A second reader of the same file or bytes, with a window of its own, at position 0: parts of
    // a file read side by side. The other input must stay open while this one is used.
    void OpenBeside(const CPsdInput& other);

    int64_t Size() const { return size_; }
    int64_t Position() const { return windowStart_ + (cur_ - begin_); }
    int64_t Left() const { return size_ - Position(); }

    // False, the position unchanged, for a position outside 0 .. Size().
    bool Seek(int64_t position);
    bool Skip(int64_t n) { return n >= 0 && n <= Left() && Seek(Position() + n); }
    // False when fewer than n bytes are left; the position is then at the end.
    bool Read(void* destination, int64_t n);
    bool Byte(uint8_t* value) {
        if (cur_ == end_ && !Refill()) return false;
        *value = *cur_++;
        return true;
    }
    // Big-endian fields.
    bool U16(uint16_t* value);
    bool U32(uint32_t* value);
    bool S16(int16_t* value);
    bool S32(int32_t* value);

private:
    // Loads the window at the position; false at the end of the data.
    bool Refill();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::vector<uint8_t> buffer_;
    const uint8_t* begin_ = nullptr;
    const uint8_t* cur_ = nullptr;
    const uint8_t* end_ = nullptr;
    int64_t windowStart_ = 0;  // position of begin_
    int64_t size_ = 0;
};

}  // namespace tavu
