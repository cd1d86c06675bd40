#include "panels/brushes/form_stroke_analyze_texts.h"

namespace tavu {

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormStrokeAnalyzeOwnEnglish[] = {
    {"", "Stroke Analyze"},
    {"Analyze10Item", "10 sec"},
    {"Analyze1Item", "1 sec"},
    {"Analyze30Item", "30 sec"},
    {"Analyze3Item", "3 sec"},
    {"AnalyzeClearItem", "&Clear List"},
    {"AnalyzeExportItem", "&Export"},
    {"AnalyzeHoldItem", "&Hold"},
    {"AnalyzeTimeItem", "&Time until the List is Cleared"},
    {"AnalyzerItem", "&Analyze"},
    {"ViewItem", "&View"},
};
const int kFormStrokeAnalyzeOwnEnglishCount = int(sizeof kFormStrokeAnalyzeOwnEnglish / sizeof kFormStrokeAnalyzeOwnEnglish[0]);
// clang-format on

const TLanguageText kStrokePointCount = {u8" : 頂点数 ", u8" : points "};

}  // namespace tavu
