#include "platform/gdi_font_vertical.h"

#include <hb-ot.h>
#include <hb.h>

#include <QCoreApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/gdi_font.h"

namespace platform::detail {

struct VerticalShaper {
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    int32_t upem = 0;
    bool verticalMetrics = false;
    std::unordered_map<char32_t, VerticalFace::Glyph> glyphs;

    VerticalShaper() = default;
    VerticalShaper(const VerticalShaper&) = delete;
    VerticalShaper& operator=(const VerticalShaper&) = delete;
    ~VerticalShaper() {
        if (buffer) hb_buffer_destroy(buffer);
        if (font) hb_font_destroy(font);
    }
};

namespace {

// HarfBuzz reads the font's tables from the toolkit's copy of the font, so that it shapes exactly
// the face the toolkit draws.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* data) {
    const auto* raw = static_cast<const QRawFont*>(data);
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    const QByteArray bytes = raw->fontTable(name);
    if (bytes.isEmpty()) return nullptr;
    return hb_blob_create(bytes.constData(), unsigned(bytes.size()), HB_MEMORY_MODE_DUPLICATE, nullptr,
                          nullptr);
}

void DeleteRawFont(void* data) {
    delete static_cast<QRawFont*>(data);
}

QString OneCharacter(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

// One shaper per font file, kept while the application lives: the text layout makes a new font for
// every line it measures or draws, and reading the tables again each time would cost far more than
// the drawing.
using ShaperMap = std::map<QString, std::shared_ptr<VerticalShaper>>;

ShaperMap& Shapers() {
    static ShaperMap* shapers = [] {
        // The shapers read the application's fonts, so they go before it.
        qAddPostRoutine([] { Shapers().clear(); });
        return new ShaperMap;
    }();
    return *shapers;
}

std::shared_ptr<VerticalShaper> ShaperOf(const QRawFont& raw) {
    if (!raw.isValid()) return nullptr;
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
    ShaperMap& shapers = Shapers();
    const auto known = shapers.find(key);
    if (known != shapers.end()) return known->second;
    auto shaper = std::make_shared<VerticalShaper>();
    hb_face_t* face = hb_face_create_for_tables(TableOf, new QRawFont(raw), DeleteRawFont);
    shaper->upem = int32_t(hb_face_get_upem(face));
    shaper->font = hb_font_create(face);
    hb_face_destroy(face);
    // Positions come in font units; each size scales them itself.
    hb_font_set_scale(shaper->font, shaper->upem, shaper->upem);
    shaper->buffer = hb_buffer_create();
    shaper->verticalMetrics = !raw.fontTable("vhea").isEmpty() && !raw.fontTable("vmtx").isEmpty();
    shapers.emplace(key, shaper);
    return shaper;
}

}  // namespace

QString QtFamilyOf(const std::string& faceSjis, bool* vertical) {
    std::string family = SubstituteFontFamily(faceSjis);
    const bool isVertical = IsVerticalFaceName(family);
    if (isVertical) family.erase(0, 1);
    if (vertical) *vertical = isVertical;
    return QString::fromUtf8(family.data(), qsizetype(family.size()));
}

VerticalFace::VerticalFace(const QFont& font) : raw_(QRawFont::fromFont(font)), shaper_(ShaperOf(raw_)) {
    em_ = std::max(1, font.pixelSize());
    if (shaper_ && shaper_->upem > 0) scale_ = double(em_) / shaper_->upem;
}

VerticalFace::~VerticalFace() = default;

bool VerticalFace::StandsUpright(char32_t c) {
    // The one-byte characters of Shift-JIS: ASCII and the half-width katakana.
    return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F);
}

const VerticalFace::Glyph& VerticalFace::Lookup(char32_t c) const {
    static const Glyph kMissing;
    if (!shaper_ || scale_ <= 0) return kMissing;
    const auto known = shaper_->glyphs.find(c);
    if (known != shaper_->glyphs.end()) return known->second;
    Glyph g;
    if (raw_.supportsCharacter(uint(c))) {
        hb_buffer_t* buffer = shaper_->buffer;
        hb_buffer_clear_contents(buffer);
        const uint32_t text = uint32_t(c);
        hb_buffer_add_utf32(buffer, &text, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_language(buffer, hb_language_from_string("ja", 2));
        hb_buffer_guess_segment_properties(buffer);
        const hb_feature_t features[] = {
            {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb_shape(shaper_->font, buffer, features, 2);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        if (count == 1 && info[0].codepoint != 0) {
            g.found = true;
            g.index = info[0].codepoint;
            hb_position_t x = 0, y = 0;
            hb_font_get_glyph_v_origin(shaper_->font, g.index, &x, &y);
            g.originX = x;
            g.originY = y;
            // HarfBuzz counts vertical advances downwards as negative.
            if (shaper_->verticalMetrics) g.advance = -hb_font_get_glyph_v_advance(shaper_->font, g.index);
        }
    }
    return shaper_->glyphs.emplace(c, g).first->second;
}

int VerticalFace::VerticalAdvance(const Glyph& g) const {
    // Without vertical measures every upright character takes a square of the em.
    if (g.advance <= 0) return em_;
    return std::max(1, int(std::lround(g.advance * scale_)));
}

int VerticalFace::Advance(char32_t c, const QFontMetrics& metrics) const {
    if (StandsUpright(c)) {
        const Glyph& g = Lookup(c);
        if (g.found) return VerticalAdvance(g);
    }
    return metrics.horizontalAdvance(OneCharacter(c));
}

int VerticalFace::Advance(const QString& text, const QFontMetrics& metrics) const {
    int width = 0;
    for (const char32_t c : text.toUcs4()) width += Advance(c, metrics);
    return width;
}

void VerticalFace::Draw(QPainter& painter, const QFont& font, const QFontMetrics& metrics, int x, int y,
                        const QString& text) const {
    // Lines are drawn once across the whole text below, not per character.
    QFont plain = font;
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    painter.setFont(plain);
    const bool smooth = !(font.styleStrategy() & QFont::NoAntialias);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    const QRawFont raw = QRawFont::fromFont(plain);
    // The middle of the line becomes the middle of the column.
    const double middle = y + metrics.height() / 2.0;
    const int baseline = y + metrics.ascent();
    int pen = x;
    for (const char32_t c : text.toUcs4()) {
        const QString one = OneCharacter(c);
        if (!StandsUpright(c)) {
            painter.drawText(pen, baseline, one);
            pen += metrics.horizontalAdvance(one);
            continue;
        }
        const Glyph& g = Lookup(c);
        painter.save();
        if (g.found && raw.isValid()) {
            // Glyph space (x right, y down from the glyph's own origin) turned a quarter turn
            // counter-clockwise: the vertical origin lands at the pen on the middle of the line.
            // Whole pixels, so that the glyph is drawn as crisply as it is upright.
            const double dx = pen + std::round(g.originY * scale_);
            const double dy = std::round(middle + g.originX * scale_);
            painter.setTransform(QTransform(0, -1, 1, 0, dx, dy), true);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({g.index});
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(0, 0), run);
            painter.restore();
            pen += VerticalAdvance(g);
            continue;
        }
        // A character the face lacks comes from a fallback font, turned about the middle of its cell.
        const int advance = metrics.horizontalAdvance(one);
        painter.translate(pen + advance / 2.0, middle);
        painter.rotate(-90);
        painter.drawText(QPointF(-advance / 2.0, baseline - middle), one);
        painter.restore();
        pen += advance;
    }
    const QColor colour = painter.pen().color();
    const int thickness = std::max(1, metrics.lineWidth());
    if (font.underline())
        painter.fillRect(QRect(x, baseline + metrics.underlinePos(), pen - x, thickness), colour);
    if (font.strikeOut())
        painter.fillRect(QRect(x, baseline - metrics.strikeOutPos(), pen - x, thickness), colour);
}

}  // namespace platform::detail
