// A most-recently-used list (recent files, scripts or folders) kept in a section of the settings
// store under a key prefix followed by the entry's index. Entry 0 is the most recent; no two
// entries are equal (exact bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavu {

class CConfigFile;

class CMRU {
public:
    CConfigFile* store = nullptr;
    int32_t capacity = 0;
    std::string section;
    std::string keyPrefix;
    std::vector<std::string> items;
    // Valid entries, 0 to capacity.
    int32_t count = 0;

    CMRU() = default;
    void Init(CConfigFile* config, int32_t cap, std::string sectionName, std::string prefix);
    // Reads prefix + 0 .. capacity - 1: missing keys leave no gap, repeated values are dropped.
    bool Load();
    // Writes the valid entries; later keys keep what the store holds.
    bool Save();
    // Puts the path first; true for a new entry, false for an empty path or one already listed
    // (then moved to the front).
    bool AddItem(std::string path);
    bool MoveToFront(int32_t index);
    bool Contains(std::string text) const;
    std::string GetItem(int32_t index) const { return items[size_t(index)]; }
};

}  // namespace tavu
