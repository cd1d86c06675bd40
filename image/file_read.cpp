#include "image/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fs_file.h"
#include "platform/memory_backstop.h"

namespace tavu {

CFileRead::~CFileRead() {
    std::free(data_);
}

std::FILE* OpenPlainFile(const std::string& path, int64_t* size) {
    platform::PathInfo info;
    if (!platform::StatPath(path, &info) || info.size == 0) return nullptr;
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        std::fclose(f);
        return nullptr;
    }
    *size = int64_t(st.st_size);
    return f;
}

bool CFileRead::Load(const std::string& path, int64_t spare) {
    int64_t size = 0;
    std::FILE* f = OpenPlainFile(path, &size);
    if (!f) return false;
    spare = std::max<int64_t>(spare, 0);
    // A whole file in memory: as large a block as any picture's.
    uint8_t* block = platform::RoomForLargeBlock(size_t(size + spare))
                         ? static_cast<uint8_t*>(std::malloc(size_t(size + spare)))
                         : nullptr;
    const bool ok = block && std::fread(block, size_t(size), 1, f) == 1;
    if (block) std::memset(block + size, 0, size_t(spare));
    // The file's pages the system keeps from the read are a second copy of the block: given back
    // at once, so that a large file read near a memory limit does not push the limit with them.
    posix_fadvise(fileno(f), 0, 0, POSIX_FADV_DONTNEED);
    std::fclose(f);
    if (!ok) {
        std::free(block);
        return false;
    }
    std::free(data_);
    data_ = block;
    size_ = size;
    return true;
}

}  // namespace tavu
