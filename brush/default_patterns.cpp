#include "brush/default_patterns.h"

#include <cstdio>

#include "platform/fs_file.h"
#include "support/file_services.h"

namespace tavu {

bool InstallDefaultPatterns(const std::string& setFolder) {
    bool ok = true;
    for (int32_t i = 0; i < kDefaultPatternCount; ++i) {
        const TDefaultPattern& p = kDefaultPatterns[i];
        const std::string path = setFolder + p.name;
        if (PathExists(path)) continue;
        std::FILE* f = platform::OpenFile(path, "wb");
        if (!f) {
            ok = false;
            continue;
        }
        const bool written = std::fwrite(p.data, 1, p.size, f) == p.size;
        if (std::fclose(f) != 0 || !written) {
            platform::RemoveFile(path);
            ok = false;
        }
    }
    return ok;
}

}  // namespace tavu
