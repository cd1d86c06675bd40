// What a vertical face does with a wide character that the font gives no vertical form of its own, and
// when a form the font does give can be believed. platform/ only.
#pragma once

#include <cstdint>

namespace platform::detail {

// How a character without a vertical form of the font is drawn in a column.
enum class VerticalRule {
    // Upright where the face places it: most characters read the same in both directions.
    Upright,
    // 、。，． keep their shape and move to the upper right of the cell: their place in the em square
    // is reflected through its middle, so that they stand as far from its top and right edges as
    // they stood from its bottom and left edges across.
    Corner,
    // Small kana move right and up by an eighth of the em, off the foot of the line where they sit
    // across towards the upper right of the cell.
    Small,
    // Brackets, the long-vowel mark, dashes and ellipses turn a quarter turn with the column.
    Turned,
    // The wave dashes turn with the column and are mirrored across it, as the vertical wave dashes
    // of Japanese faces are drawn.
    TurnedMirrored,
};

VerticalRule VerticalRuleOf(char32_t c);

// A glyph's ink box, in font units.
struct InkSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Whether a glyph the font substitutes for vertical writing can be the same character as the glyph
// it replaces: a vertical form moves or turns the character, so its ink box keeps both sides, straight
// or exchanged, within a third (plus a sixteenth of the em, for hairlines). Fonts whose substitution
// table was made for another glyph order point at unrelated ideographs, which fail this.
bool KeepsShape(const InkSize& nominal, const InkSize& form, int32_t unitsPerEm);

// The characters whose vertical forms a face is judged by before any of its forms is used.
inline constexpr char32_t kFormProbes[] = {U'、', U'。', U'「', U'」', U'ー', U'〜'};

}  // namespace platform::detail
