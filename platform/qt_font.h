// The toolkit side of a font (platform/ only).
#pragma once

#include <QFont>
#include <QFontMetrics>

#include "platform/gdi_font.h"

namespace platform {

struct TGdiFont::Data {
    QFont font;
    QFontMetrics metrics{QFont()};
};

}  // namespace platform
