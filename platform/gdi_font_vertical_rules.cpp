/*
 * Sorts characters into the rules by which a vertical face draws them when the font offers no
 * usable vertical form, and judges whether an offered form can be trusted by comparing ink boxes.
 * Both are pure functions without state, so they may be called in any order.
 */
#include "platform/gdi_font_vertical_rules.h"

#include <algorithm>
#include <cstdlib>

namespace platform::detail {

namespace {

bool IsSmallKana(char32_t c) {
    switch (c) {
        case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
        case U'ょ': case U'ゎ': case U'ゕ': case U'ゖ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ':
        case U'ォ': case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'ヮ': case U'ヵ': case U'ヶ':
            return true;
        default:
            // The small katakana for Ainu, ㇰ to ㇿ.
            return c >= 0x31F0 && c <= 0x31FF;
    }
}

bool IsTurned(char32_t c) {
    switch (c) {
        case U'ー': case U'―': case U'—': case U'‐': case U'－': case U'…': case U'‥':
        case U'（': case U'）': case U'［': case U'］': case U'｛': case U'｝': case U'＜': case U'＞':
        case U'｟': case U'｠': case U'「': case U'」': case U'『': case U'』': case U'【': case U'】':
        case U'〔': case U'〕': case U'〈': case U'〉': case U'《': case U'》': case U'〖': case U'〗':
        case U'〘': case U'〙': case U'〚': case U'〛':
            return true;
        default:
            return false;
    }
}

bool Close(int32_t a, int32_t b, int32_t unitsPerEm) {
    // The slack grows with the larger side. With 1000 units per em, 300 and 400 differ by 100 and
    // pass, as 133 + 62 are allowed.
    return std::abs(a - b) <= std::max(a, b) / 3 + unitsPerEm / 16;
}

}  // namespace

VerticalRule VerticalRuleOf(char32_t c) {
    if (c == U'、' || c == U'。' || c == U'，' || c == U'．') return VerticalRule::Corner;
    if (c == U'〜' || c == U'～') return VerticalRule::TurnedMirrored;
    if (IsSmallKana(c)) return VerticalRule::Small;
    if (IsTurned(c)) return VerticalRule::Turned;
    // One-byte characters would land here too, so callers test StandsUpright first.
    return VerticalRule::Upright;
}

bool KeepsShape(const InkSize& nominal, const InkSize& form, int32_t unitsPerEm) {
    // HarfBuzz gives ink heights as negative numbers, hence the absolute values.
    const int32_t aw = std::abs(nominal.width), ah = std::abs(nominal.height);
    const int32_t bw = std::abs(form.width), bh = std::abs(form.height);
    // The second pairing accepts a quarter turn: a dash of 800 by 80 that becomes 80 by 800 fails
    // the first and matches here exactly.
    return (Close(aw, bw, unitsPerEm) && Close(ah, bh, unitsPerEm)) ||
           (Close(aw, bh, unitsPerEm) && Close(ah, bw, unitsPerEm));
}

}  // namespace platform::detail
