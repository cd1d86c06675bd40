// Captions of the layer panels are written here as UTF-8 and held in memory as Shift-JIS.
#pragma once

#include <string>

#include "support/textcode/sjis_utf8.h"

namespace tavu {

inline std::string JpText(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

}  // namespace tavu
