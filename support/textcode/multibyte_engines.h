// Engines among the byte encodings of Japanese text: Shift-JIS, EUC-JP, 7-bit JIS with escape sequences
// and ISO-2022-JP. JIS modes: 0 ASCII (ESC ( B), 1 JIS X 0208 (ESC $ B), 2 JIS X 0201 katakana
// (ESC ( I), 3 JIS X 0212 (ESC $ ( D), 4 katakana reached by SO (input only; SI returns to mode 0).
#pragma once

#include <cstdint>
#include <string>

#include "support/textcode/translate_engine.h"

namespace tavu::textcode {

using byte_engine = oxel_translate_engine<std::string, std::string>;

class sjis_to_euc_engine : public byte_engine {
public:
    void translate() override;
};

class euc_to_sjis_engine : public byte_engine {
public:
    void translate() override;
};

// Engines that write JIS keep the mode their output is in; the end of the input returns it to ASCII.
class to_jis_engine : public byte_engine {
public:
    void flush() override;
    void clear() override;

    std::int32_t output_mode = 0;
};

// Engines that read JIS keep the mode their input is in; the end of the input forgets it.
class from_jis_engine : public byte_engine {
public:
    void flush() override;
    void clear() override;

    std::int32_t input_mode = 0;
};

class sjis_to_jis_engine : public to_jis_engine {
public:
    void translate() override;
};

class euc_to_jis_engine : public to_jis_engine {
public:
    void translate() override;
};

class jis_to_sjis_engine : public from_jis_engine {
public:
    void translate() override;
};

class jis_to_euc_engine : public from_jis_engine {
public:
    void translate() override;
};

class jis_to_iso2022jp_engine : public byte_engine {
public:
    void translate() override;
    void flush() override;
    void clear() override;

    std::int32_t input_mode = 0;
    std::int32_t output_mode = 0;
};

}  // namespace tavu::textcode
