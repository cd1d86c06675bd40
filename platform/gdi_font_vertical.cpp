#include "platform/gdi_font_vertical.h"

#include <hb-ot.h>
#include <hb.h>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/gdi_font.h"
#include "platform/gdi_font_vertical_rules.h"

namespace platform::detail {

struct VerticalShaper {
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    int32_t upem = 0;
    bool verticalMetrics = false;
    // The middle of the em square, in font units up from the baseline.
    int32_t emMiddle = 0;
    // Whether the face's vertical substitutions keep the shapes of the characters they replace
    // (gdi_font_vertical_rules.h); a face whose table points at other glyphs gets none of its forms.
    bool formsBelieved = true;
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

hb_codepoint_t NominalGlyph(const VerticalShaper& shaper, char32_t c) {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(shaper.font, hb_codepoint_t(c), &glyph) ? glyph : 0;
}

// The glyph the vertical features put for a character; 0 unless shaping gives exactly one glyph.
hb_codepoint_t VerticalGlyph(const VerticalShaper& shaper, char32_t c) {
    hb_buffer_t* buffer = shaper.buffer;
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
    hb_shape(shaper.font, buffer, features, 2);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    return count == 1 ? info[0].codepoint : 0;
}

hb_glyph_extents_t ExtentsOf(const VerticalShaper& shaper, hb_codepoint_t glyph) {
    hb_glyph_extents_t e{};
    if (!hb_font_get_glyph_extents(shaper.font, glyph, &e)) e = {};
    return e;
}

bool FormKeepsShape(const VerticalShaper& shaper, hb_codepoint_t nominal, hb_codepoint_t form) {
    const hb_glyph_extents_t a = ExtentsOf(shaper, nominal), b = ExtentsOf(shaper, form);
    return KeepsShape({a.width, a.height}, {b.width, b.height}, shaper.upem);
}

int16_t ReadInt16(const QByteArray& table, qsizetype at) {
    return int16_t(uint16_t(uint8_t(table[at]) << 8 | uint8_t(table[at + 1])));
}

// The em square is centred on the ink of 国, which fills it evenly in Japanese faces; without that
// character the typographic ascender and descender bound it.
int32_t EmMiddleOf(const VerticalShaper& shaper, const QRawFont& raw) {
    if (const hb_codepoint_t square = NominalGlyph(shaper, U'国')) {
        const hb_glyph_extents_t e = ExtentsOf(shaper, square);
        if (e.height < 0) return e.y_bearing + e.height / 2;
    }
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 72) {
        const int32_t ascender = ReadInt16(os2, 68), descender = ReadInt16(os2, 70);
        if (ascender > descender) return (ascender + descender) / 2;
    }
    hb_font_extents_t extents{};
    hb_font_get_h_extents(shaper.font, &extents);
    return (extents.ascender + extents.descender) / 2;
}

std::shared_ptr<VerticalShaper> ShaperOf(const QRawFont& raw) {
    if (!raw.isValid()) return nullptr;
    // Two files may carry the same names with different glyphs; their headers tell them apart.
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName() + QLatin1Char('\n') +
                        QString::fromLatin1(raw.fontTable("head").toHex());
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
    shaper->emMiddle = EmMiddleOf(*shaper, raw);
    for (const char32_t probe : kFormProbes) {
        const hb_codepoint_t nominal = NominalGlyph(*shaper, probe), form = VerticalGlyph(*shaper, probe);
        if (nominal != 0 && form != 0 && form != nominal && !FormKeepsShape(*shaper, nominal, form))
            shaper->formsBelieved = false;
    }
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
    if (const hb_codepoint_t nominal = NominalGlyph(*shaper_, c)) {
        g.found = true;
        g.index = nominal;
        const hb_codepoint_t form = VerticalGlyph(*shaper_, c);
        if (form != 0 && form != nominal && shaper_->formsBelieved && FormKeepsShape(*shaper_, nominal, form)) {
            g.index = form;
            g.form = true;
        }
        if (shaper_->verticalMetrics) {
            hb_position_t x = 0, y = 0;
            hb_font_get_glyph_v_origin(shaper_->font, g.index, &x, &y);
            g.originX = x;
            g.originY = y;
            // HarfBuzz counts vertical advances downwards as negative.
            g.advance = -hb_font_get_glyph_v_advance(shaper_->font, g.index);
        } else {
            // Without vertical measures the glyph's em square fills the cell, centred across it.
            g.originX = hb_font_get_glyph_h_advance(shaper_->font, g.index) / 2;
            g.originY = shaper_->emMiddle + shaper_->upem / 2;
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
        const VerticalRule rule = g.form ? VerticalRule::Upright : VerticalRuleOf(c);
        // A character turned with the column takes the room it takes across.
        const bool turned = rule == VerticalRule::Turned || rule == VerticalRule::TurnedMirrored;
        if (g.found && !turned) return VerticalAdvance(g);
    }
    return metrics.horizontalAdvance(OneCharacter(c));
}

int VerticalFace::Advance(const QString& text, const QFontMetrics& metrics) const {
    int width = 0;
    for (const char32_t c : text.toUcs4()) width += Advance(c, metrics);
    return width;
}

void VerticalFace::DrawByRule(QPainter& painter, const QFont& font, char32_t c, int pen, int advance,
                              double middle) const {
    const QString one = OneCharacter(c);
    const QFontMetricsF metrics(font);
    // Where the middle of the em square lies above the baseline, in pixels.
    const double emMiddle =
        shaper_ && scale_ > 0 ? shaper_->emMiddle * scale_ : metrics.ascent() - metrics.height() / 2;
    const VerticalRule rule = VerticalRuleOf(c);
    painter.save();
    if (rule == VerticalRule::Turned || rule == VerticalRule::TurnedMirrored) {
        // Drawn as across, its em square on the middle of the line; the column's turn turns it.
        if (rule == VerticalRule::TurnedMirrored) {
            painter.translate(0, 2 * middle);
            painter.scale(1, -1);
        }
        painter.drawText(QPointF(pen, std::round(middle + emMiddle)), one);
        painter.restore();
        return;
    }
    // Upright: the pen's place in the cell, x across the column from its middle and y down it from
    // the cell's middle, with the character's em square centred in the cell.
    double x = -metrics.horizontalAdvance(one) / 2, y = emMiddle;
    if (rule == VerticalRule::Small) {
        x += em_ / 8.0;
        y -= em_ / 8.0;
    } else if (rule == VerticalRule::Corner) {
        const QRectF ink = metrics.tightBoundingRect(one);
        if (!ink.isEmpty()) {
            x -= 2 * (x + ink.center().x());
            y -= 2 * (y + ink.center().y());
        }
    }
    // The cell turned a quarter turn counter-clockwise into the line, in whole pixels.
    painter.translate(std::round(pen + advance / 2.0 + y), std::round(middle - x));
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), one);
    painter.restore();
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
        const int advance = Advance(c, metrics);
        if (!StandsUpright(c)) {
            painter.drawText(pen, baseline, one);
            pen += advance;
            continue;
        }
        const Glyph& g = Lookup(c);
        if (!g.form && VerticalRuleOf(c) != VerticalRule::Upright) {
            DrawByRule(painter, plain, c, pen, advance, middle);
            pen += advance;
            continue;
        }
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
        } else {
            // A character the face lacks comes from a fallback font, turned about the middle of its
            // cell.
            painter.translate(pen + advance / 2.0, middle);
            painter.rotate(-90);
            painter.drawText(QPointF(-advance / 2.0, baseline - middle), one);
        }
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
