#include "image/file_read.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fs_file.h"

namespace tavu {

CFileRead::~CFileRead() {
    std::free(data_);
}

bool CFileRead::Load(const std::string& path, int64_t spare) {
    // Only a plain file with contents is opened: opening a pipe or a device could wait forever.
    platform::PathInfo info;
    if (!platform::StatPath(path, &info) || info.size == 0) return false;
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) return false;
    // The size is taken from the open file, so that a file replaced meanwhile is read as one.
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        std::fclose(f);
        return false;
    }
    const int64_t size = int64_t(st.st_size);
    spare = std::max<int64_t>(spare, 0);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(size + spare)));
    const bool ok = block && std::fread(block, size_t(size), 1, f) == 1;
    if (block) std::memset(block + size, 0, size_t(spare));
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
