#include "platform/fs_save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/fs_fault.h"
#include "platform/fs_path.h"
#include "platform/memory_reading.h"

namespace platform {

namespace {

// Temporary files are named after the process that writes them, so that a later save can tell
// the leftovers of a killed one: ".sorvel-save-<pid>-XXXXXX".
constexpr const char* kTempPrefix = ".sorvel-save-";
// A leftover is only removed when it has not changed for this long.
constexpr time_t kStaleSaveSeconds = 60;

int gLastSaveError = 0;
std::string gLastSaveErrorFolder;

// UnwrittenSaveBytes: read by the memory room on any thread.
std::atomic<int64_t> gUnwritten{0};

// A file system layered over another passes whole-file syncs and cache advice to the file beneath,
// but a range to write out reaches only its own pages, which hold none.
constexpr long kOverlayMagic = 0x794c7630;

bool TakesWriteOutRanges(int fd) {
    struct statfs fs {};
    return fstatfs(fd, &fs) != 0 || long(fs.f_type) != kOverlayMagic;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The permission bits a new file of this process gets.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// 0 when the file at path may be replaced (or is no file); else why not: EROFS when its file
// system is mounted read-only, EACCES when the user may not write it or its mode bits give nobody
// write permission.
int ReadOnlyReason(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    if (access(path.c_str(), W_OK) != 0) return errno == EROFS ? EROFS : EACCES;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// The process id in a temporary file's name; 0 when the name is not one of ours.
int OwnerOf(const char* name) {
    const size_t prefix = std::char_traits<char>::length(kTempPrefix);
    if (std::string_view(name).substr(0, prefix) != kTempPrefix) return 0;
    char* end = nullptr;
    const long pid = std::strtol(name + prefix, &end, 10);
    return end != name + prefix && *end == '-' && pid > 0 && pid <= INT_MAX ? int(pid) : 0;
}

void RemoveStaleIn(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const int pid = OwnerOf(entry->d_name);
        if (pid == 0 || pid == int(getpid()) || ProcessExists(pid)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < kStaleSaveSeconds)
            continue;
        unlink(path.c_str());
    }
    closedir(dir);
}

}  // namespace

bool IsReadOnlyFile(const std::string& sjisPath) { return ReadOnlyFileError(sjisPath) != 0; }

int ReadOnlyFileError(const std::string& sjisPath) {
    std::string path;
    return SjisPathToSystem(sjisPath, &path) ? ReadOnlyReason(path) : 0;
}

int64_t UnwrittenSaveBytes() { return std::max<int64_t>(gUnwritten.load(), 0); }

int LastSaveError() { return gLastSaveError; }
const std::string& LastSaveErrorFolder() { return gLastSaveErrorFolder; }
void ClearLastSaveError() {
    gLastSaveError = 0;
    gLastSaveErrorFolder.clear();
}
void NoteSaveError(int error, const std::string& sjisFolder) {
    if (gLastSaveError != 0 || error == 0) return;
    gLastSaveError = error;
    gLastSaveErrorFolder = sjisFolder;
}

bool CopyFileAsSave(const std::string& sjisFrom, const std::string& sjisTo) {
    std::string from;
    if (!SjisPathToSystem(sjisFrom, &from)) return false;
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        NoteSaveError(errno);
        return false;
    }
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    SaveFile out;
    bool ok = out.Open(sjisTo);
    // Below the size the memory backstop weighs: a copy never fails for a large block.
    std::vector<char> block(size_t(512) << 10);
    for (int64_t done = 0; ok;) {
        const ssize_t n = read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) NoteSaveError(errno);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = std::fwrite(block.data(), 1, size_t(n), out.Stream()) == size_t(n);
        done += n;
        if (done % kWriteOutStretch < n) posix_fadvise(in, 0, done, POSIX_FADV_DONTNEED);
    }
    close(in);
    return ok && out.Commit();
}

bool ProcessExists(int pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

void RemoveStaleSaveFiles(const std::string& sjisFolder) {
    std::string folder;
    if (SjisPathToSystem(sjisFolder, &folder)) RemoveStaleIn(folder.empty() ? "." : folder);
}

ssize_t SaveFile::StreamWrite(void* self, const char* data, size_t size) {
    SaveFile* file = static_cast<SaveFile*>(self);
    size_t done = 0;
    while (done < size) {
        // A large block is written a stretch at a time, each handed to the disk before the next.
        const size_t piece = std::min<size_t>(size - done, size_t(file->stretch_));
        const ssize_t n = write(file->fd_, data + done, piece);
        if (n > 0) {
            done += size_t(n);
            // A short count marks the stream as failed, as a failed write does.
            if (!file->Wrote(n)) return 0;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A short count marks the stream as failed; the reason is kept here, and told at once
            // in case the writer gives the save up without committing it.
            if (file->writeError_ == 0) {
                file->writeError_ = n < 0 ? errno : EIO;
                file->Note(file->writeError_);
            }
            break;
        }
    }
    return ssize_t(done);
}

bool SaveFile::Wrote(int64_t n) {
    const int64_t from = pos_;
    pos_ += n;
    // Bytes written again where the file is already on the disk (a size filled in at a chunk's
    // start) are in the cache unwritten once more, until the commit syncs them.
    if (from < settledTo_) rewritten_ += std::min(pos_, settledTo_) - from;
    end_ = std::max(end_, pos_);
    if (end_ - startedTo_ < stretch_) {
        Count();
        return true;
    }
    return WriteOut();
}

bool SaveFile::WriteOut() {
    int err = 0;
    int64_t settled = settledTo_;
    if (FileStepFails(EFileStep::kWriteOut)) {
        err = errno;
    } else if (!syncWhole_) {
        // The new stretch goes to the disk now; the oldest on its way, once there are too many, is
        // waited for (sent again where it was written to since) and its pages leave the cache.
        sync_file_range(fd_, startedTo_, end_ - startedTo_, SYNC_FILE_RANGE_WRITE);
        flight_[inFlight_++] = end_;
        if (inFlight_ > kStretchesInFlight) {
            const int64_t to = flight_[0];
            std::copy(flight_ + 1, flight_ + inFlight_, flight_);
            --inFlight_;
            if (sync_file_range(fd_, settledTo_, to - settledTo_,
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) == 0) {
                settled = to;
            } else if (errno == EINVAL || errno == ESPIPE || errno == ENOSYS) {
                // A file system that takes no ranges syncs the whole file instead.
                syncWhole_ = true;
            } else {
                // The disk's error: waiting for the range took it, and a later sync would not report it.
                err = errno;
            }
        }
    }
    if (err == 0 && syncWhole_) {
        if (fdatasync(fd_) != 0) err = errno;
        settled = end_;
        inFlight_ = 0;
        rewritten_ = 0;
    }
    if (err != 0) {
        if (writeError_ == 0) {
            writeError_ = err;
            Note(err);
        }
        return false;
    }
    // What is on the disk leaves the cache.
    if (settled > settledTo_) posix_fadvise(fd_, settledTo_, settled - settledTo_, POSIX_FADV_DONTNEED);
    settledTo_ = settled;
    startedTo_ = end_;
    Count();
    FitStretch();
    return true;
}

int64_t SaveFile::StretchFor(int64_t left) {
    // Up to kStretchesInFlight on their way and one being written: each an eighth of what is left.
    const int64_t eighth = std::max<int64_t>(left, 0) / 8 / kLeastWriteOutStretch * kLeastWriteOutStretch;
    return std::clamp(eighth, kLeastWriteOutStretch, kWriteOutStretch);
}

void SaveFile::FitStretch() {
    // The reading counts the pages of files being saved as free: they go back once written, but
    // not before, which is what a stretch must wait for.
    stretch_ = StretchFor(ReadMemory().left.whole - UnwrittenSaveBytes());
}

void SaveFile::Count() {
    const int64_t now = end_ - settledTo_ + rewritten_;
    gUnwritten.fetch_add(now - counted_);
    counted_ = now;
}

void SaveFile::Uncount() {
    gUnwritten.fetch_sub(counted_);
    counted_ = 0;
}

int SaveFile::StreamSeek(void* self, off64_t* offset, int whence) {
    SaveFile* file = static_cast<SaveFile*>(self);
    const off64_t at = lseek64(file->fd_, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    file->pos_ = int64_t(at);
    return 0;
}

int SaveFile::StreamClose(void* self) {
    SaveFile* file = static_cast<SaveFile*>(self);
    const int result = close(file->fd_);
    file->fd_ = -1;
    return result;
}

void SaveFile::Note(int error) const {
    std::string folder;
    if (folder_.empty() || !SystemNameToSjis(folder_, &folder)) folder.clear();
    NoteSaveError(error, folder);
}

bool SaveFile::Fail(int error) {
    error_ = error;
    Note(error);
    errno = error;
    return false;
}

bool SaveFile::Open(const std::string& sjisTarget) {
    Discard();
    error_ = 0;
    folder_.clear();
    std::string target;
    if (!SjisPathToSystem(sjisTarget, &target)) return Fail(errno);
    if (target.empty()) return Fail(ENOENT);
    // Saving through a symbolic link replaces the file it points to, not the link.
    struct stat st;
    const bool exists = lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const std::string folder = FolderOf(target);
    folder_ = folder;
    struct stat old;
    const bool hasOld = stat(target.c_str(), &old) == 0;
    if (hasOld && S_ISDIR(old.st_mode)) return Fail(EISDIR);
    if (const int readOnly = hasOld ? ReadOnlyReason(target) : 0) return Fail(readOnly);

    RemoveStaleIn(folder);
    if (FileStepFails(EFileStep::kCreate)) return Fail(errno);
    std::string pattern = folder + "/" + kTempPrefix + std::to_string(getpid()) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return Fail(errno);
    // The new file takes the permissions of the one it replaces, or those of any new file.
    fchmod(fd, hasOld ? (old.st_mode & 07777) : NewFileMode());
    fd_ = fd;
    writeError_ = 0;
    pos_ = end_ = startedTo_ = settledTo_ = rewritten_ = 0;
    inFlight_ = 0;
    syncWhole_ = !TakesWriteOutRanges(fd);
    // The first stretch is the least: a small file (settings, a layer file) ends before it and never
    // reads the room; a large one fits its stretches to the room from its first write-out on, once
    // the save's own working memory is taken.
    stretch_ = kLeastWriteOutStretch;
    const cookie_io_functions_t io = {nullptr, StreamWrite, StreamSeek, StreamClose};
    file_ = fopencookie(this, "wb", io);
    if (!file_) {
        const int err = errno;
        close(fd);
        fd_ = -1;
        unlink(name.data());
        return Fail(err);
    }
    tempPath_ = name.data();
    targetPath_ = target;
    return true;
}

bool SaveFile::Commit() {
    if (!file_) return false;
    int err = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
        // The write that failed said why; errno may hold anything since.
        err = writeError_ ? writeError_ : EIO;
    } else if (FileStepFails(EFileStep::kWrite)) {
        err = errno;
    } else if (FileStepFails(EFileStep::kSync) || fsync(fd_) != 0) {
        err = errno;
    } else if (end_ >= stretch_) {
        // What the stretches left in the cache is written now: a large file leaves none of it.
        posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    }
    if (std::fclose(file_) != 0 && err == 0) err = errno;
    Uncount();
    file_ = nullptr;
    if (err == 0 && (FileStepFails(EFileStep::kRename) || std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0))
        err = errno;
    if (err != 0) {
        unlink(tempPath_.c_str());
    } else {
        SyncFolder(FolderOf(targetPath_));
    }
    tempPath_.clear();
    targetPath_.clear();
    return err == 0 || Fail(err);
}

void SaveFile::Discard() {
    if (!file_) return;
    const int err = errno;
    std::fclose(file_);
    file_ = nullptr;
    Uncount();
    unlink(tempPath_.c_str());
    tempPath_.clear();
    targetPath_.clear();
    errno = err;
}

}  // namespace platform
