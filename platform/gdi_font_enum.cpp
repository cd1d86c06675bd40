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
    // Answers false when the callback stops the enumeration.
    const auto report = [&](const QString& name, int type) {
        if (!only.isEmpty() && name != only) return true;
        TEnumLogFontEx record;
        if (!FromQStringExact(name, record.elfLogFont.faceName)) return true;
        record.elfLogFont.charSet = filter.charSet;
        record.elfFullName = record.elfLogFont.faceName;
        record.elfStyle = "Regular";
        return proc(record, TTextMetric{}, type) != 0;
    };
    for (const QString& family : QFontDatabase::families(system)) {
        const int type = QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        if (!report(family, type)) return;
        // Every family that can show Japanese has its vertical face right after it.
        if (system == QFontDatabase::Japanese ||
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
            if (!report(QLatin1Char('@') + family, type)) return;
        }
    }
}

}  // namespace platform
