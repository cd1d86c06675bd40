#include "image/file_ranges.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/fs_file.h"

namespace tavu {

CFileRanges::~CFileRanges() {
    if (data_) munmap(data_, size_t(size_));
    if (file_) std::fclose(file_);
}

bool CFileRanges::Open(const std::string& path) {
    // Only a plain file with contents is opened: opening a pipe or a device could wait forever.
    platform::PathInfo info;
    if (file_ || !platform::StatPath(path, &info) || info.size == 0) return false;
    file_ = platform::OpenFile(path, "rb");
    if (!file_) return false;
    // The size is taken from the open file, so that a file replaced meanwhile is read as one.
    struct stat st;
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
    // Only the pages of the ranges read into it take memory: the rest of the block is a place
    // kept for them, not memory the program holds, and is not asked for as such.
    void* block = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (block == MAP_FAILED) return false;
    data_ = static_cast<uint8_t*>(block);
    size_ = int64_t(st.st_size);
    return true;
}

bool CFileRanges::ReadTo(int64_t at, int64_t n, uint8_t* out) const {
    if (!file_ || at < 0 || at > size_) return false;
    n = std::min(n, size_ - at);
    while (n > 0) {
        const ssize_t got = pread(fileno(file_), out, size_t(n), off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        out += got;
        n -= got;
    }
    return true;
}

}  // namespace tavu
