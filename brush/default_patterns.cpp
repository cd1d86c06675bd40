/*
 * Copies the built-in patterns into a folder one by one, carrying on after a failure and reporting
 * it at the end.
 */
#include "brush/default_patterns.h"

#include "support/file_services.h"

namespace tavu {

bool InstallDefaultPatterns(const std::string& setFolder) {
    bool ok = true;
    for (int32_t i = 0; i < kDefaultPatternCount; ++i) {
        const TDefaultPattern& p = kDefaultPatterns[i];
        ok = WriteFileUnlessPresent(setFolder + p.name, p.data, p.size) && ok;
    }
    return ok;
}

}  // namespace tavu
