// Engines between the byte encodings and UTF-16: Shift-JIS (code page 932), EUC-JP and UTF-8 into
// UTF-16 and back. UTF-16 is a string of 16-bit units in the machine's order, without byte order mark.
#pragma once

#include <string>

#include "support/textcode/translate_engine.h"

namespace tavu::textcode {

using to_unicode_engine = oxel_translate_engine<std::string, std::u16string>;
using from_unicode_engine = oxel_translate_engine<std::u16string, std::string>;

class sjis_cp932_to_unicode_engine : public to_unicode_engine {
public:
    void translate() override;
};

class euc_to_unicode_engine : public to_unicode_engine {
public:
    void translate() override;
};

// Decodes UTF-8. A sequence is taken only when every continuation byte has the form 10xxxxxx and the
// value uses the shortest form; otherwise its lead byte becomes "?" and decoding goes on with the next
// byte, so a stray lead byte never swallows the characters after it, and an overlong form (C0 AF) never
// turns into an ASCII character such as '/'. A valid but incomplete sequence at the end waits for more.
class utf8_to_unicode_engine : public to_unicode_engine {
public:
    void translate() override;
};

class unicode_to_sjis_cp932_engine : public from_unicode_engine {
public:
    void translate() override;
};

class unicode_to_euc_engine : public from_unicode_engine {
public:
    void translate() override;
};

class unicode_to_utf8_engine : public from_unicode_engine {
public:
    void translate() override;
};

}  // namespace tavu::textcode
