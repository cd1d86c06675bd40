// The sample document scripts the program brings along (resources/scripts/, compiled in), put into
// the settings folder on a first start so that the script manager has scripts to show and run.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

struct TSampleScript {
    const char* name;
    const char* text;
};

extern const TSampleScript kSampleScripts[];
extern const int32_t kSampleScriptCount;

// Creates the folder (ending in the separator) when needed and writes every sample into it unless
// a file of its name is there; true when every sample is there afterwards.
bool InstallSampleScripts(const std::string& folder);

}  // namespace tavu
