// A binary file that counts the bytes it has passed and keeps sticky read and write error flags, so
// that a reader or writer can issue a long run of transfers and test once at the end.
//
// Writing never destroys the previous file: OpenWrite writes into a temporary file beside the target,
// and Close puts it in the target's place only when no write failed. A writer therefore ends with
// Close() and answers !HasWriteError().
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
class SaveFile;
}

namespace tavu {

class CFileSeek {
public:
    CFileSeek();
    ~CFileSeek();
    CFileSeek(const CFileSeek&) = delete;
    CFileSeek& operator=(const CFileSeek&) = delete;

    // Closes the file; position 0; the error flags stay. A file opened for writing replaces its target
    // now, unless a write failed; when the replacement itself fails, the write-error flag is set.
    void Close();
    // Closes a file opened for writing without replacing the target, which keeps its old contents.
    void Discard();

    // Paths are Shift-JIS. On success the matching error flag is cleared and the position is 0.
    bool OpenRead(const std::string& path);
    bool OpenWrite(const std::string& path);

    // n bytes as one item; position += n whether or not it worked. n <= 0: false, nothing else.
    bool Read(void* destination, int64_t n);
    bool Write(const void* source, int64_t n);
    // The low size (1 to 4) bytes of the value, little-endian; other sizes write nothing and fail.
    bool WriteValue(int32_t value, int size);
    // Seeks n bytes (may be negative) from here; position += n.
    bool Skip(int64_t n);
    bool Rewind();
    // Moves on to the next multiple of n of the counted position (reading: skip; writing: zero bytes,
    // n 1 to 4).
    bool SkipToAlign(int n);
    bool PadToAlign(int n);

    bool IsOpen() const { return file_ != nullptr; }
    int64_t GetPosition() const { return position_; }
    bool HasReadError() const { return readError_; }
    bool HasWriteError() const { return writeError_; }

private:
    std::FILE* file_ = nullptr;
    std::unique_ptr<platform::SaveFile> save_;  // set while a file is open for writing
    int64_t position_ = 0;
    bool readError_ = true;
    bool writeError_ = true;
};

}  // namespace tavu
