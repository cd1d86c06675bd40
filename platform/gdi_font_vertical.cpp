#include "platform/gdi_font_vertical.h"

#include <hb-ot.h>
#include <hb.h>

#include <QGlyphRun>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "platform/gdi_font.h"

namespace platform::detail {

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

}  // namespace

QString QtFamilyOf(const std::string& faceSjis, bool* vertical) {
    std::string family = SubstituteFontFamily(faceSjis);
    const bool isVertical = IsVerticalFaceName(family);
    if (isVertical) family.erase(0, 1);
    if (vertical) *vertical = isVertical;
    return QString::fromUtf8(family.data(), qsizetype(family.size()));
}

VerticalFace::VerticalFace(const QFont& font) : raw_(QRawFont::fromFont(font)) {
    em_ = std::max(1, font.pixelSize());
    if (!raw_.isValid() || raw_.unitsPerEm() <= 0) return;
    verticalMetrics_ = !raw_.fontTable("vhea").isEmpty() && !raw_.fontTable("vmtx").isEmpty();
    hb_face_t* face = hb_face_create_for_tables(TableOf, new QRawFont(raw_), DeleteRawFont);
    const int upem = int(hb_face_get_upem(face));
    shaper_ = hb_font_create(face);
    hb_face_destroy(face);
    // Positions come in font units and are scaled here.
    hb_font_set_scale(shaper_, upem, upem);
    scale_ = double(em_) / upem;
    buffer_ = hb_buffer_create();
}

VerticalFace::~VerticalFace() {
    if (buffer_) hb_buffer_destroy(buffer_);
    if (shaper_) hb_font_destroy(shaper_);
}

bool VerticalFace::StandsUpright(char32_t c) {
    // The one-byte characters of Shift-JIS: ASCII and the half-width katakana.
    return c >= 0x80 && !(c >= 0xFF61 && c <= 0xFF9F);
}

const VerticalFace::Glyph& VerticalFace::Lookup(char32_t c) const {
    const auto known = glyphs_.find(c);
    if (known != glyphs_.end()) return known->second;
    Glyph g;
    if (shaper_ && raw_.supportsCharacter(uint(c))) {
        hb_buffer_clear_contents(buffer_);
        const uint32_t text = uint32_t(c);
        hb_buffer_add_utf32(buffer_, &text, 1, 0, 1);
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_set_language(buffer_, hb_language_from_string("ja", 2));
        hb_buffer_guess_segment_properties(buffer_);
        const hb_feature_t features[] = {
            {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
            {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        };
        hb_shape(shaper_, buffer_, features, 2);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        if (count == 1 && info[0].codepoint != 0) {
            g.found = true;
            g.index = info[0].codepoint;
            hb_position_t x = 0, y = 0;
            hb_font_get_glyph_v_origin(shaper_, g.index, &x, &y);
            g.originX = x * scale_;
            g.originY = y * scale_;
            // HarfBuzz counts vertical advances downwards as negative.
            const long advance = std::lround(-hb_font_get_glyph_v_advance(shaper_, g.index) * scale_);
            g.advance = verticalMetrics_ ? int(std::max(1L, advance)) : em_;
        }
    }
    return glyphs_.emplace(c, g).first->second;
}

int VerticalFace::Advance(char32_t c, const QFontMetrics& metrics) const {
    if (StandsUpright(c)) {
        const Glyph& g = Lookup(c);
        if (g.found) return g.advance;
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
            const double dx = pen + std::round(g.originY);
            const double dy = std::round(middle + g.originX);
            painter.setTransform(QTransform(0, -1, 1, 0, dx, dy), true);
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({g.index});
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(0, 0), run);
            painter.restore();
            pen += g.advance;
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
