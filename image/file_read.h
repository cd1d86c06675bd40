// Reads a whole file into one memory block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavu {

// Opens the file at the Shift-JIS path for reading when it is a plain file with contents (opening a
// pipe or a device could wait forever), its size taken from the open file, so that a file replaced
// meanwhile is read as one; null otherwise.
std::FILE* OpenPlainFile(const std::string& path, int64_t* size);

class CFileRead {
public:
    CFileRead() = default;
    ~CFileRead();
    CFileRead(const CFileRead&) = delete;
    CFileRead& operator=(const CFileRead&) = delete;

    // Loads the file at the Shift-JIS path, followed in memory by `spare` zero bytes. False when it is
    // missing, empty, not a plain file, cannot be opened, does not fit in memory or is not read in
    // full; the data loaded before then stays.
    bool Load(const std::string& path, int64_t spare = 0);

    // The bytes of the last file loaded (and its spare bytes after them); null when none.
    const uint8_t* GetData() const { return data_; }
    uint8_t* GetData() { return data_; }
    int64_t GetSize() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    int64_t size_ = 0;
};

}  // namespace tavu
