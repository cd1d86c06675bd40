/*
 * Turns a TLogFont into a shared font object holding the QFont to draw with, its metrics and, for
 * a vertical face, a VerticalFace. The constructor does the whole conversion: family and style
 * first, then the pixel size, and last the metrics and vertical face, which are taken from the
 * finished font. Metrics() and Vertical() only read what it stored.
 */
#include "platform/gdi_font.h"

#include <QFont>
#include <QFontMetrics>
#include <map>
#include <tuple>

#include "platform/qt_font.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

// The largest pixel size whose line height fits a cell height (the platform's positive heights).
int PixelSizeForCellHeight(QFont font, int cellHeight) {
    using Key = std::tuple<QString, int, int, bool>;
    static std::map<Key, int> cache;
    const Key key{font.family(), cellHeight, font.weight(), font.italic()};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    int best = 1;
    // Counting down makes the first fit the largest: for a cell of 16, if sizes 16 and 15 measure
    // 19 and 17 and size 14 measures 16, the answer is 14. If nothing fits, best stays 1.
    for (int px = cellHeight; px >= 1; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).height() <= cellHeight) {
            best = px;
            break;
        }
    }
    cache[key] = best;
    return best;
}

}  // namespace

TGdiFont::TGdiFont(const TLogFont& log) : log_(log), data_(std::make_unique<Data>()) {
    bool vertical = false;
    QFont f(detail::QtFamilyOf(log.faceName, &vertical));
    f.setWeight(log.weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(log.italic);
    f.setUnderline(log.underline);
    f.setStrikeOut(log.strikeOut);
    f.setKerning(false);
    if (log.quality == 3)
        f.setStyleStrategy(QFont::NoAntialias);
    else if (log.quality == 4)
        f.setStyleStrategy(QFont::PreferAntialias);
    // Weight and slant must be set by now, because the cell height search measures this font and
    // uses both in its cache key.
    if (log.height < 0)
        f.setPixelSize(-log.height);
    else if (log.height > 0)
        f.setPixelSize(PixelSizeForCellHeight(f, log.height));
    else
        f.setPixelSize(12);
    data_->font = f;
    data_->metrics = QFontMetrics(f);
    // Built after the size is set, since VerticalFace takes its em and scale from the font's pixel
    // size.
    if (vertical) data_->vertical = std::make_shared<detail::VerticalFace>(f);
}

// Defined here because the header only declares Data, and unique_ptr needs the complete type to
// delete it.
TGdiFont::~TGdiFont() = default;

bool TGdiFont::Vertical() const {
    return data_->vertical != nullptr;
}

TTextMetric TGdiFont::Metrics() const {
    const QFontMetrics& m = data_->metrics;
    TTextMetric t;
    t.tmHeight = m.height();
    t.tmAscent = m.ascent();
    t.tmDescent = m.descent();
    t.tmAveCharWidth = m.averageCharWidth();
    t.tmMaxCharWidth = m.maxWidth();
    return t;
}

std::shared_ptr<TGdiFont> CreateFontIndirect(const TLogFont& log) {
    return std::make_shared<TGdiFont>(log);
}

std::shared_ptr<TGdiFont> GetStockFont(int which) {
    if (which == DEFAULT_GUI_FONT) {
        // Built on the first request; later calls share the same object.
        static std::shared_ptr<TGdiFont> gui = [] {
            TLogFont log;
            log.faceName = "MS UI Gothic";
            log.height = -12;
            return CreateFontIndirect(log);
        }();
        return gui;
    }
    if (which == SYSTEM_FONT) {
        static std::shared_ptr<TGdiFont> system = [] {
            TLogFont log;
            log.faceName = "MS Gothic";
            log.height = 16;
            return CreateFontIndirect(log);
        }();
        return system;
    }
    return nullptr;
}

}  // namespace platform
