// Saving without losing the previous file: the new contents go to a temporary file in the target's
// folder, which replaces the target by rename only once everything was written and flushed. A save
// that fails or is abandoned leaves the old file exactly as it was.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class SaveFile {
public:
    SaveFile() = default;
    ~SaveFile() { Discard(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the temporary file beside the target (beside what it points to, when the target is a
    // symbolic link). The target is not touched. False with errno when the name cannot be represented
    // or the folder does not take a new file.
    bool Open(const std::string& sjisTarget);
    bool IsOpen() const { return file_ != nullptr; }
    // The stream to write to, in binary mode; null when not open.
    std::FILE* Stream() const { return file_; }
    // Flushes the data to the disk and renames the temporary file over the target. False when any step
    // failed (an earlier write error of the stream included); the temporary file is then removed and
    // the target keeps its old contents.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

private:
    std::FILE* file_ = nullptr;
    std::string tempPath_;    // UTF-8
    std::string targetPath_;  // UTF-8
};

}  // namespace platform
