#include "platform/gdi_font_enum.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "platform/qt_text.h"

namespace platform {

void EnumFontFamiliesEx(TDeviceContext* dc, const TLogFont& filter, const TFontEnumProc& proc) {
    (void)dc;  // every context shows the same installed families
    if (!proc || QGuiApplication::instance() == nullptr) return;
    const QFontDatabase::WritingSystem system =
        filter.charSet == SHIFTJIS_CHARSET ? QFontDatabase::Japanese : QFontDatabase::Any;
    const QString only = filter.faceName.empty() ? QString() : ToQString(filter.faceName);
    for (const QString& family : QFontDatabase::families(system)) {
        if (!only.isEmpty() && family != only) continue;
        TEnumLogFontEx record;
        if (!FromQStringExact(family, record.elfLogFont.faceName)) continue;
        record.elfLogFont.charSet = filter.charSet;
        record.elfFullName = record.elfLogFont.faceName;
        record.elfStyle = "Regular";
        const int type = QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        if (proc(record, TTextMetric{}, type) == 0) return;
    }
}

}  // namespace platform
