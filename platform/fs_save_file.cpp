#include "platform/fs_save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "platform/fs_fault.h"
#include "platform/fs_path.h"

namespace platform {

namespace {

// Temporary files are named after the process that writes them, so that a later save can tell
// the leftovers of a killed one: ".sorvel-save-<pid>-XXXXXX".
constexpr const char* kTempPrefix = ".sorvel-save-";
// A leftover is only removed when it has not changed for this long.
constexpr time_t kStaleSeconds = 60;

int gLastSaveError = 0;
std::string gLastSaveErrorFolder;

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
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < kStaleSeconds) continue;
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

bool ProcessExists(int pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM); }

void RemoveStaleSaveFiles(const std::string& sjisFolder) {
    std::string folder;
    if (SjisPathToSystem(sjisFolder, &folder)) RemoveStaleIn(folder.empty() ? "." : folder);
}

ssize_t SaveFile::StreamWrite(void* self, const char* data, size_t size) {
    SaveFile* file = static_cast<SaveFile*>(self);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(file->fd_, data + done, size - done);
        if (n > 0) {
            done += size_t(n);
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

int SaveFile::StreamSeek(void* self, off64_t* offset, int whence) {
    const off64_t at = lseek64(static_cast<SaveFile*>(self)->fd_, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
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
    }
    if (std::fclose(file_) != 0 && err == 0) err = errno;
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
    unlink(tempPath_.c_str());
    tempPath_.clear();
    targetPath_.clear();
    errno = err;
}

}  // namespace platform
