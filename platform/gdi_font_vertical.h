// Vertical faces, named "@" + a family. The text layout writes vertically by laying each column
// out as a horizontal line and turning the finished picture a quarter turn clockwise. A vertical
// face therefore draws every wide character turned a quarter turn the other way, in the form the
// font gives it for vertical writing (its 'vert' and 'vrt2' alternates: small kana and 、。 at the
// upper right, brackets, ー and … turned), placed and advanced by the font's vertical metrics, so
// that it stands upright in its column once the picture is turned. A character the font has no
// believable vertical form for follows the rules of gdi_font_vertical_rules.h instead; it is never
// replaced by a glyph that is not its own. Characters of one byte in Shift-JIS (ASCII and half-width
// katakana) are drawn as in the horizontal face and so lie sideways in the column, as the system's
// own vertical faces draw them. platform/ only.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QPainter;

namespace platform::detail {

// True when the face name (Shift-JIS or UTF-8) names a vertical face.
inline bool IsVerticalFaceName(const std::string& face) {
    return !face.empty() && face[0] == '@';
}

// The family a face is drawn with, without the vertical mark; vertical (when given) tells whether
// the face was a vertical one.
QString QtFamilyOf(const std::string& faceSjis, bool* vertical = nullptr);

// What HarfBuzz knows of one font file, shared by every size and style of it (gdi_font_vertical.cpp).
struct VerticalShaper;

class VerticalFace {
public:
    // font: the horizontal family at its pixel size and style.
    explicit VerticalFace(const QFont& font);
    ~VerticalFace();
    VerticalFace(const VerticalFace&) = delete;
    VerticalFace& operator=(const VerticalFace&) = delete;

    // Whether a character stands upright in a column, and so is turned in the line.
    static bool StandsUpright(char32_t c);
    // Advance along the line of one character, and of a whole text, in pixels.
    int Advance(char32_t c, const QFontMetrics& metrics) const;
    int Advance(const QString& text, const QFontMetrics& metrics) const;
    // Draws the text with the top-left of its first cell at (x, y), in the painter's pen colour;
    // font is the horizontal font to draw with (its anti-aliasing and styles hold).
    void Draw(QPainter& painter, const QFont& font, const QFontMetrics& metrics, int x, int y,
              const QString& text) const;

    // A character's glyph in vertical writing, in font units.
    struct Glyph {
        bool found = false;   // the face has the character
        bool form = false;    // index is a vertical form the font substituted
        uint32_t index = 0;   // the glyph, after the vertical substitutions that were believed
        int32_t originX = 0;  // the vertical origin from the horizontal one, y up
        int32_t originY = 0;
        int32_t advance = 0;  // vertical advance; 0 when the font has no vertical measures
    };

private:
    const Glyph& Lookup(char32_t c) const;
    // Advance along the column of a glyph that was found, in pixels.
    int VerticalAdvance(const Glyph& g) const;
    // Draws a character without a vertical form of its own by its rule (gdi_font_vertical_rules.h):
    // pen is the start of its cell along the line, middle the middle of the line.
    void DrawByRule(QPainter& painter, const QFont& font, char32_t c, int pen, int advance,
                    double middle) const;

    QRawFont raw_;
    std::shared_ptr<VerticalShaper> shaper_;
    double scale_ = 0;  // pixels per font unit
    int em_ = 0;
};

}  // namespace platform::detail
