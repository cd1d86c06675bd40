// The installed font families, as the font enumeration of the window system reports them: one record
// per family and character set, with its type. Families that can show Japanese are reported under
// character set 128; under any other set every installed family is reported. Scalable families
// are TrueType faces (type 4) named by their family; bitmap-only families are reported as raster
// fonts (type 1). Each family that can show Japanese is followed by its vertical face, "@" + its
// name (see gdi_font_vertical.h). Names come in Shift-JIS; a family whose name has no Shift-JIS form
// is not reported.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi_font.h"

namespace platform {

class TDeviceContext;

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SHIFTJIS_CHARSET = 128;

constexpr int RASTER_FONTTYPE = 1;
constexpr int DEVICE_FONTTYPE = 2;
constexpr int TRUETYPE_FONTTYPE = 4;

// The record of one enumerated face.
struct TEnumLogFontEx {
    TLogFont elfLogFont;      // faceName: the family; charSet: the character set it was reported under
    std::string elfFullName;  // the face's full name
    std::string elfStyle;
    std::string elfScript;
};

// Called once per face; answering 0 stops the enumeration.
using TFontEnumProc =
    std::function<int(const TEnumLogFontEx& font, const TTextMetric& metrics, int fontType)>;

// Reports the families of the filter's character set (or only the family named by its face name, when
// that is not empty) in the order of their names. dc may be null.
void EnumFontFamiliesEx(TDeviceContext* dc, const TLogFont& filter, const TFontEnumProc& proc);

}  // namespace platform
