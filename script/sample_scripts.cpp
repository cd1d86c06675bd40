/*
 * Fills a folder with the compiled-in scripts, giving up early only when the folder neither exists
 * nor can be made.
 */
#include "script/sample_scripts.h"

#include <cstring>

#include "platform/fs_file.h"
#include "support/file_services.h"

namespace tavu {

bool InstallSampleScripts(const std::string& folder) {
    if (!IsExistingFolder(folder) && !platform::MakeFolder(folder)) return false;
    bool ok = true;
    for (int32_t i = 0; i < kSampleScriptCount; ++i) {
        const TSampleScript& s = kSampleScripts[i];
        // The write stands left of && so that one failure does not skip the remaining samples.
        ok = WriteFileUnlessPresent(folder + s.name, s.text, std::strlen(s.text)) && ok;
    }
    return ok;
}

}  // namespace tavu
