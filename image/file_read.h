// Reads a whole file into one memory block.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CFileRead {
public:
    CFileRead() = default;
    ~CFileRead();
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // Loads the file at the Shift-JIS path. False when it is missing, empty, not a plain file, cannot
    // be opened, does not fit in memory or is not read in full; the data loaded before then stays.
    bool Load(const std::string& path);

    // The bytes of the last file loaded; null when none.
    const uint8_t* GetData() const { return data_; }
    int64_t GetSize() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace tavu
