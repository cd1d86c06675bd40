#include "app/form_analyze_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kFormAnalyzeTexts[] = {
    {"", u8"パフォーマンス解析", nullptr},
    {"TabSheetClock", u8"解析", nullptr},
};
// clang-format on
const int kFormAnalyzeTextCount = int(sizeof kFormAnalyzeTexts / sizeof kFormAnalyzeTexts[0]);

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormAnalyzeOwnEnglish[] = {
    {"", "Performance Analyze"},
    {"TabSheetClock", "Analyze"},
};
const int kFormAnalyzeOwnEnglishCount = int(sizeof kFormAnalyzeOwnEnglish / sizeof kFormAnalyzeOwnEnglish[0]);
// clang-format on

}  // namespace tavu
