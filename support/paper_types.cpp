/*
 * Looks up paper captions and sizes in a fixed table whose row position is the paper index, so
 * moving a row changes what an index means. PaperTypeCaption finds its row through GetPaperType,
 * and both therefore treat an index outside the table alike. Sizes are kept as text, which
 * preserves forms such as 21.0. A spread has the height of its single page and twice the width:
 * 25.8 becomes 51.6.
 */
#include "support/paper_types.h"

namespace tavu {

namespace {

// clang-format off
const TPaperType kPaperTypes[kPaperTypeCount] = {
    {u8"投稿漫画 ( 25.8 x 36.4 cm )", "Comic Contest ( 25.8 x 36.4 cm )", "25.8", "36.4"},
    {u8"同人漫画 ( 21.0 x 29.8 cm )", "Doujinshi ( 21.0 x 29.8 cm )", "21.0", "29.8"},
    {u8"投稿漫画・見開き", "Comic Contest, Spread", "51.6", "36.4"},
    {u8"同人漫画・見開き", "Doujinshi, Spread", "42.0", "29.8"},
    {u8"はがき ( 10.0 x 14.8 cm )", "Postcard ( 10.0 x 14.8 cm )", "10.0", "14.8"},
    {u8"A0 ( 84.1 x 118.9 cm )", nullptr, "84.1", "118.9"},
    {u8"A1 ( 59.4 x 84.1 cm )", nullptr, "59.4", "84.1"},
    {u8"A2 ( 42.0 x 59.4 cm )", nullptr, "42.0", "59.4"},
    {u8"A3 ( 29.7 x 42.0 cm )", nullptr, "29.7", "42.0"},
    {u8"A4 ( 21.0 x 29.7 cm )", nullptr, "21.0", "29.7"},
    {u8"A5 ( 14.8 x 21.0 cm )", nullptr, "14.8", "21.0"},
    {u8"A6 ( 10.5 x 14.8 cm )", nullptr, "10.5", "14.8"},
    {u8"A7 ( 7.4 x 10.5 cm )", nullptr, "7.4", "10.5"},
    {u8"A8 ( 5.2 x 7.4 cm )", nullptr, "5.2", "7.4"},
    {u8"B0 ( 103.0 x 145.6 cm )", nullptr, "103.0", "145.6"},
    {u8"B1 ( 72.8 x 103.0 cm )", nullptr, "72.8", "103.0"},
    {u8"B2 ( 51.5 x 72.8 cm )", nullptr, "51.5", "72.8"},
    {u8"B3 ( 36.4 x 51.5 cm )", nullptr, "36.4", "51.5"},
    {u8"B4 ( 25.7 x 36.4 cm )", nullptr, "25.7", "36.4"},
    {u8"B5 ( 18.2 x 25.7 cm )", nullptr, "18.2", "25.7"},
    {u8"B6 ( 12.8 x 18.2 cm )", nullptr, "12.8", "18.2"},
    {u8"B7 ( 9.1 x 12.8 cm )", nullptr, "9.1", "12.8"},
    {u8"B8 ( 6.4 x 9.1 cm )", nullptr, "6.4", "9.1"},
};
// clang-format on

const TPaperType kNoPaperType = {u8"", "", "10.0", "10.0"};

}  // namespace

// The reference is to a constant of static lifetime, so callers may keep it. Indexes -1 and 23
// both get the fallback row.
const TPaperType& GetPaperType(int32_t index) {
    return index >= 0 && index < kPaperTypeCount ? kPaperTypes[index] : kNoPaperType;
}

const char* PaperTypeCaption(int32_t index, bool english) {
    const TPaperType& paper = GetPaperType(index);
    // Index 5 (A0) has no English caption, so it falls through to the shared one even when english
    // is set.
    if (english && paper.englishCaption) return paper.englishCaption;
    // char8_t does not convert to char implicitly; the cast leaves the UTF-8 bytes as they are.
    return reinterpret_cast<const char*>(paper.caption);
}

}  // namespace tavu
