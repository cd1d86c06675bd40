// The six brush sets ("--" and "A" to "E") and their files "brush.xml" and "brushA.xml" to
// "brushE.xml" in the settings folder, read when the brush window is created and written when the
// program closes, and the eight factory brushes a first start offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/brush_info.h"

namespace tavu {

using CBrushList = std::vector<CBrushInfo>;

class CBrushSets {
public:
    static constexpr int32_t kCount = 6;
    CBrushList lists[kCount];
    // A set whose file exists but could not be read; its file is left alone at close unless the user
    // changed the set.
    bool damaged[kCount] = {};
    bool changed[kCount] = {};

    // folder ends with the separator.
    static std::string SetPath(const std::string& folder, int32_t set);
    // Reads every set; true when set 0 was read with at least one brush.
    bool Load(const std::string& folder);
    // Writes every set that has brushes and deletes the file of an empty one, leaving the files of
    // damaged, unchanged sets alone. failed receives the paths that could not be written or deleted;
    // true when there is none.
    bool Save(const std::string& folder, std::vector<std::string>* failed) const;
};

// Appends the eight factory brushes (pen, pencil, airbrush, watercolour, edge pen, round brush, blur,
// eraser), named in Japanese when japanese is set.
void CreateDefaultBrushSet(CBrushList* list, bool japanese);

}  // namespace tavu
