// The program's colour reference (0x00BBGGRR) of a toolkit colour. Qt types: for platform sources
// only.
#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

inline uint32_t ColorRefOf(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace platform
