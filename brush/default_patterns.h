// The starter screen tones the program brings along (dots, lines, gradients), written into the first
// pattern set when the library is created, so that a first start has patterns to paste.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavu {

struct TDefaultPattern {
    const char* name;
    const uint8_t* data;
    size_t size;
};

extern const TDefaultPattern kDefaultPatterns[];
extern const int32_t kDefaultPatternCount;

// Writes every starter pattern into the folder (ending in the separator) unless a file of its name
// is there; false when one could not be written.
bool InstallDefaultPatterns(const std::string& setFolder);

}  // namespace tavu
