// Saving without losing the previous file: the new contents go to a temporary file in the target's
// folder, which replaces the target by rename only once everything was written and flushed. A save
// that fails or is abandoned leaves the old file exactly as it was. A read-only file is not
// replaced. Temporary files that a killed save left behind are removed at the next save into the
// same folder. Each step can be made to fail in tests (fs_fault.h).
//
// A large file is handed to the disk as it is written, a stretch at a time (kWriteOutStretch): each
// stretch is sent as soon as it is written, and once more than kStretchesInFlight are on their way
// the oldest is waited for and its pages dropped from the cache, so that a save seldom waits on the
// disk. What the file holds in the page cache unwritten stays within a few stretches however large
// it grows: a memory control group counts those pages as memory in use, and a file of a
// gigabyte written whole and synced only at its end once took the group to its limit with them.
// Near a limit the stretches shrink to what is left under it (SaveFile::StretchFor): a group at its
// limit can take back only the file's pages already written, and with a stretch of dirty pages
// larger than what was left the kernel found nothing to take back and ended the program.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Bytes of a file being saved that are handed to the disk in one stretch, and the stretches that may
// be on their way to it at once.
constexpr int64_t kWriteOutStretch = int64_t(8) << 20;
constexpr int kStretchesInFlight = 3;
// The least stretch, however little is left.
constexpr int64_t kLeastWriteOutStretch = int64_t(256) << 10;

class SaveFile {
public:
    SaveFile() = default;
    ~SaveFile() { Discard(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the temporary file beside the target (beside what it points to, when the target is a
    // symbolic link). The target is not touched. False with errno when the name cannot be represented,
    // the target is read-only (EACCES, or EROFS on a file system mounted read-only) or a folder
    // (EISDIR), or the folder does not take a new file.
    bool Open(const std::string& sjisTarget);
    bool IsOpen() const { return file_ != nullptr; }
    // The stream to write to, in binary mode; null when not open.
    std::FILE* Stream() const { return file_; }
    // Flushes the data to the disk and renames the temporary file over the target. False when any step
    // failed (an earlier write error of the stream included, with the errno that write got, not a
    // later one); the temporary file is then removed and the target keeps its old contents.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();
    // The stretch to write out at a time when `left` bytes are left under the limits (besides the
    // pages of files being saved): what the stretches on their way may hold stays within half of it.
    static int64_t StretchFor(int64_t left);
    // The errno of the step that failed; 0 while none has.
    int Error() const { return error_; }

private:
    bool Fail(int error);
    // Notes the error for the save front end (NoteSaveError) with the temporary file's folder.
    void Note(int error) const;
    // The stream's own writes and seeks on the file, which keep the errno of the first write that
    // failed: the stream only remembers that one did.
    static ssize_t StreamWrite(void* self, const char* data, size_t size);
    // Notes n bytes written at the current position; false when handing them to the disk failed.
    bool Wrote(int64_t n);
    // Starts the write-out of what was written since the last one and, with too many on their way,
    // waits for the oldest.
    bool WriteOut();
    // This file's part of UnwrittenSaveBytes, brought up to date.
    void Count();
    void Uncount();
    // Sets stretch_ from the room left now.
    void FitStretch();
    static int StreamSeek(void* self, off64_t* offset, int whence);
    static int StreamClose(void* self);

    std::FILE* file_ = nullptr;
    int fd_ = -1;
    int error_ = 0;
    int writeError_ = 0;
    // Where the stream writes next and how long the file is; write-out has been started for the
    // bytes before startedTo_, and those before settledTo_ are on the disk and out of the cache but
    // for `rewritten_` bytes written there again (sizes filled in afterwards). Between them lie the
    // stretches on their way, which end at flight_[0 .. inFlight_ - 1], oldest first.
    int64_t pos_ = 0;
    int64_t end_ = 0;
    int64_t startedTo_ = 0;
    int64_t settledTo_ = 0;
    int64_t flight_[kStretchesInFlight + 1] = {};
    int inFlight_ = 0;
    int64_t rewritten_ = 0;
    int64_t counted_ = 0;
    int64_t stretch_ = kWriteOutStretch;
    // The file system does not take ranges to write out (one layered over another): the whole file
    // is synced a stretch at a time instead.
    bool syncWhole_ = false;
    std::string folder_;      // UTF-8, of the temporary file
    std::string tempPath_;    // UTF-8
    std::string targetPath_;  // UTF-8
};

// A file that a save must not replace: it exists and the user may not write it, or its mode bits
// give nobody write permission. The superuser may write anything, so the bits are checked as well:
// such a file is refused as other programs refuse it.
bool IsReadOnlyFile(const std::string& sjisPath);

// Bytes that the files this process is saving hold in the page cache not yet known to be on the disk:
// what it wrote and has not seen written out since. They go back once written, so the memory room
// counts them as the process's to have (platform/control_group_memory.h). For each file being saved
// at most the stretches on their way and the one being written.
int64_t UnwrittenSaveBytes();
// Why such a file must not be replaced: EROFS when its file system is mounted read-only, EACCES
// otherwise; 0 for a file that may be replaced or does not exist.
int ReadOnlyFileError(const std::string& sjisPath);

// The errno of the first failed step of any save since ClearLastSaveError (0 while none failed):
// the reason the save front end gives with its message. Later steps fail because of the first (a
// part that was not written cannot be read back or renamed), so they do not replace it. Save steps
// outside SaveFile note theirs with NoteSaveError.
int LastSaveError();
// The folder (Shift-JIS, without its closing separator) in which that step failed, when it is
// known: a full disk or a read-only mount is told with the folder whose disk it is, which for the
// parts of a single-file document is the temporary folder, not the document's.
const std::string& LastSaveErrorFolder();
void ClearLastSaveError();
void NoteSaveError(int error, const std::string& sjisFolder = std::string());

// Copies the file at `from` to `to` as a save (a temporary file put in place once whole), a block at a
// time: the source's pages leave the cache behind the copy as the copy's own do, so that copying a
// document of a gigabyte holds a block and a few stretches. False, the target as it was, when the
// source cannot be read (a folder, a pipe) or a step of the save failed, with the reason noted.
bool CopyFileAsSave(const std::string& sjisFrom, const std::string& sjisTo);

// Whether a process of that id runs on this machine.
bool ProcessExists(int pid);
// Removes the temporary files of saves into the folder whose process is gone and which have not
// been touched for a minute (so that a save running on another machine of a shared folder keeps
// its file).
void RemoveStaleSaveFiles(const std::string& sjisFolder);

}  // namespace platform
