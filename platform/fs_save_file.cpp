#include "platform/fs_save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/fs_path.h"

namespace platform {

namespace {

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

}  // namespace

bool SaveFile::Open(const std::string& sjisTarget) {
    Discard();
    std::string target;
    if (!SjisPathToSystem(sjisTarget, &target)) return false;
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    // Saving through a symbolic link replaces the file it points to, not the link.
    struct stat st;
    const bool exists = lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    struct stat old;
    const bool hasOld = stat(target.c_str(), &old) == 0;
    if (hasOld && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return false;
    }

    std::string pattern = FolderOf(target) + "/.sorvel-save-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    // The new file takes the permissions of the one it replaces, or those of any new file.
    fchmod(fd, hasOld ? (old.st_mode & 07777) : NewFileMode());
    file_ = fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        close(fd);
        unlink(name.data());
        errno = err;
        return false;
    }
    tempPath_ = name.data();
    targetPath_ = target;
    return true;
}

bool SaveFile::Commit() {
    if (!file_) return false;
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    ok = ok && fsync(fileno(file_)) == 0;
    int err = ok ? 0 : errno;
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    file_ = nullptr;
    if (ok && std::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tempPath_.c_str());
        errno = err;
    } else {
        SyncFolder(FolderOf(targetPath_));
    }
    tempPath_.clear();
    targetPath_.clear();
    return ok;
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
