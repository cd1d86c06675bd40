#include "support/paper_types.h"

namespace tavu {

namespace {

// clang-format off
const TPaperType kPaperTypes[kPaperTypeCount] = {
    {u8"投稿漫画 ( 25.8 x 36.4 cm )", "25.8", "36.4"},
    {u8"同人漫画 ( 21.0 x 29.8 cm )", "21.0", "29.8"},
    {u8"投稿漫画・見開き", "51.6", "36.4"},
    {u8"同人漫画・見開き", "42.0", "29.8"},
    {u8"はがき ( 10.0 x 14.8 cm )", "10.0", "14.8"},
    {u8"A0 ( 84.1 x 118.9 cm )", "84.1", "118.9"},
    {u8"A1 ( 59.4 x 84.1 cm )", "59.4", "84.1"},
    {u8"A2 ( 42.0 x 59.4 cm )", "42.0", "59.4"},
    {u8"A3 ( 29.7 x 42.0 cm )", "29.7", "42.0"},
    {u8"A4 ( 21.0 x 29.7 cm )", "21.0", "29.7"},
    {u8"A5 ( 14.8 x 21.0 cm )", "14.8", "21.0"},
    {u8"A6 ( 10.5 x 14.8 cm )", "10.5", "14.8"},
    {u8"A7 ( 7.4 x 10.5 cm )", "7.4", "10.5"},
    {u8"A8 ( 5.2 x 7.4 cm )", "5.2", "7.4"},
    {u8"B0 ( 103.0 x 145.6 cm )", "103.0", "145.6"},
    {u8"B1 ( 72.8 x 103.0 cm )", "72.8", "103.0"},
    {u8"B2 ( 51.5 x 72.8 cm )", "51.5", "72.8"},
    {u8"B3 ( 36.4 x 51.5 cm )", "36.4", "51.5"},
    {u8"B4 ( 25.7 x 36.4 cm )", "25.7", "36.4"},
    {u8"B5 ( 18.2 x 25.7 cm )", "18.2", "25.7"},
    {u8"B6 ( 12.8 x 18.2 cm )", "12.8", "18.2"},
    {u8"B7 ( 9.1 x 12.8 cm )", "9.1", "12.8"},
    {u8"B8 ( 6.4 x 9.1 cm )", "6.4", "9.1"},
};
// clang-format on

const TPaperType kNoPaperType = {u8"", "10.0", "10.0"};

}  // namespace

const TPaperType& GetPaperType(int32_t index) {
    return index >= 0 && index < kPaperTypeCount ? kPaperTypes[index] : kNoPaperType;
}

}  // namespace tavu
