// A file whose bytes are read a range at a time as a reader comes to them, each range into its own
// place of one block the size of the file or into a buffer of the reader's: what was read last is
// still in the processor's caches when it is used, and nothing is read twice. Ranges may be read by
// several threads at once. The block is not cleared: a reader uses only what it has read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavu {

class CFileRanges {
public:
    CFileRanges() = default;
    ~CFileRanges();
    CFileRanges(const CFileRanges&) = delete;
    CFileRanges& operator=(const CFileRanges&) = delete;

    // Opens the plain, non-empty file at the Shift-JIS path and allocates its block; false when it
    // is missing, empty, not a plain file or cannot be opened, or the block cannot be had.
    bool Open(const std::string& path);

    const uint8_t* GetData() const { return data_; }
    int64_t GetSize() const { return size_; }

    // Reads the bytes [at, at + n), clipped to the file, into their place in the block; false when
    // the file does not give them all (it was cut short meanwhile, or reading failed).
    bool Read(int64_t at, int64_t n) const { return ReadTo(at, n, data_ + at); }
    // The same into out instead, for bytes used once: a small buffer used again and again stays in
    // the caches.
    bool ReadTo(int64_t at, int64_t n, uint8_t* out) const;

private:
    std::FILE* file_ = nullptr;
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace tavu
