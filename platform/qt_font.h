// The toolkit side of a font (platform/ only).
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <memory>

#include "platform/gdi_font.h"
#include "platform/gdi_font_vertical.h"

namespace platform {

struct TGdiFont::Data {
    QFont font;
    QFontMetrics metrics{QFont()};
    // Set for vertical faces ("@" + a family): font is then the horizontal family.
    std::shared_ptr<detail::VerticalFace> vertical;
};

}  // namespace platform
