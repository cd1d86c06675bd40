// Shift-JIS (code page 932) to UTF-16, for files that keep text as UTF-16 beside or instead of the
// program's own code; WideToOem (sjis_utf8.h) goes back.
#pragma once

#include <string>

namespace tavu {

std::u16string SjisToUtf16(std::string text);

}  // namespace tavu
