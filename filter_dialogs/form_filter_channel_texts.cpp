/*
 * Holds the Japanese and English words of the channel dialog as tables keyed by control name, with
 * their row counts.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormFilterChannelTexts[] = {
    {"", u8"チャンネル", nullptr},
    {"LabelCaptionR", u8"R", nullptr},
    {"LabelCaptionG", u8"G", nullptr},
    {"LabelCaptionB", u8"B", nullptr},
    {"LabelR", u8"100 %", nullptr},
    {"LabelG", u8"100 %", nullptr},
    {"LabelB", u8"100 %", nullptr},
    {"ButtonR", u8"Reset", nullptr},
    {"ButtonG", u8"Reset", nullptr},
    {"ButtonB", u8"Reset", nullptr},
};
const int kFormFilterChannelTextCount = int(sizeof kFormFilterChannelTexts / sizeof kFormFilterChannelTexts[0]);
// clang-format on

// clang-format off
// clang-format off
const TEnglishText kFormFilterChannelEnglish[] = {
    {"", "Channel"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
// Three rows are enough: R, G, B, the percentages and Reset read the same in both languages, so
// the first table serves them.
const int kFormFilterChannelEnglishCount = int(sizeof kFormFilterChannelEnglish / sizeof kFormFilterChannelEnglish[0]);

// clang-format on

}  // namespace tavu
