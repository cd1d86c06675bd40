// Japanese captions are written in the sources as UTF-8 and held in memory as Shift-JIS.
#pragma once

#include <string>

#include "support/textcode/sjis_utf8.h"

namespace tavu {

inline std::string Sjis(const char8_t* utf8) { return Utf8ToSjis(reinterpret_cast<const char*>(utf8)); }

}  // namespace tavu
