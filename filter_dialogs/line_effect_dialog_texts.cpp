/*
 * Holds the wording of the three line-effect dialogs as constant tables keyed by control name. The
 * captions common to all three stand once in Japanese, and each dialog's Japanese table adds only
 * its own rows, while each English table repeats the common captions beside its own. A new shared
 * caption therefore takes one Japanese row but three English ones. The keys are plain strings the
 * compiler cannot check, so renaming a control means changing its rows here as well.
 */
#include "filter_dialogs/filter_form_texts.h"

namespace tavu {

// clang-format off
const TFormTextRow kLineEffectTexts[] = {
    {"LabelLength", u8"長さ", nullptr},
    {"LabelWidth", u8"線の太さ", nullptr},
    {"LabelDensity", u8"密度", nullptr},
    {"LabelLineRandom", u8"長さの揺れ", nullptr},
    {"LabelDensityRandom", u8"間隔の揺れ", nullptr},
    {"LabelWidthRandom", u8"太さの揺れ", nullptr},
    {"CheckBoxAADraw", u8"アンチエイリアス(&A)", nullptr},
    {"ButtonReset", u8"リセット(&R)", nullptr},
};
// Taking the count from the array keeps it right when rows are added. It has to stand where the
// full array is visible, since sizeof cannot measure an array declared with empty brackets.
const int kLineEffectTextCount = int(sizeof kLineEffectTexts / sizeof kLineEffectTexts[0]);

// The digit in EditWaveNum reads the same in both languages, so the English table has no row for
// it.
const TFormTextRow kFormFilterConcentTexts[] = {
    {"", u8"集中線", nullptr},
    {"LabelAspect", u8"縦横比", nullptr},
    {"LabelWaveNum", u8"波の数", nullptr},
    {"EditWaveNum", u8"0", nullptr},
    {"LabelWavePower", u8"波の振幅", nullptr},
    {"LabelWavePhase", u8"波の位相", nullptr},
};
const int kFormFilterConcentTextCount = int(sizeof kFormFilterConcentTexts / sizeof kFormFilterConcentTexts[0]);

// The letter after & is the access key and has to be unique within a dialog. The shared captions
// take A and R, so this dialog adds O and I, and the speed lines add N and H.
const TFormTextRow kFormFilterUniTexts[] = {
    {"", u8"ウニフラッシュ", nullptr},
    {"LabelOffsetRandom", u8"位置の揺れ", nullptr},
    {"CheckBoxOutside", u8"外抜き(&O)", nullptr},
    {"CheckBoxInside", u8"内抜き(&I)", nullptr},
    {"LabelWaveNum", u8"波の数", nullptr},
    {"EditWaveNum", u8"0", nullptr},
    {"LabelWavePower", u8"波の振幅", nullptr},
    {"LabelWavePhase", u8"波の位相", nullptr},
};
const int kFormFilterUniTextCount = int(sizeof kFormFilterUniTexts / sizeof kFormFilterUniTexts[0]);

// The third column lists combo box items separated by line feeds: ComboBoxRad has nine angles in
// steps of 45 and the text 90, which is the item at index 6. ComboBoxType has items but no text.
const TFormTextRow kFormFilterRyusenTexts[] = {
    {"", u8"流線", nullptr},
    {"LabelAngle", u8"角度", nullptr},
    {"LabelDeg", u8"度", nullptr},
    {"ComboBoxRad", u8"90", u8"-180\n-135\n-90\n-45\n0\n45\n90\n135\n180"},
    {"CheckBoxNuki", u8"抜き(&N)", nullptr},
    {"CheckBoxHalftone", u8"ハーフトーン(&H)", nullptr},
    {"ComboBoxType", nullptr, u8"デフォルト設定\n万線設定"},
};
const int kFormFilterRyusenTextCount = int(sizeof kFormFilterRyusenTexts / sizeof kFormFilterRyusenTexts[0]);

const TLanguageText kFormFilterRyusenHalftoneOn = {
    u8"ハーフトーン処理で線の抜きを滑らかに出します (600dpi 以上推奨)",
    u8"Halftoning fades the line ends smoothly (600 dpi or more recommended)"};
const TLanguageText kFormFilterRyusenHalftoneOff = {u8"ハーフトーン処理OFF", u8"Halftoning OFF"};
const char8_t* const kUniCentreHint = u8"入り抜きの中心位置";
// clang-format on

// clang-format off
const TEnglishText kFormFilterConcentEnglish[] = {
    {"", "Shu-chu Sen"},
    {"LabelLength", "Length"},
    {"LabelWidth", "Width"},
    {"LabelDensity", "Density"},
    {"LabelLineRandom", "Len Rnd"},
    {"LabelWidthRandom", "Width Rnd"},
    {"LabelDensityRandom", "Dens Rnd"},
    {"LabelWavePower", "Wave Pow"},
    {"LabelWavePhase", "Wave Phase"},
    {"LabelAspect", "Aspect"},
    {"LabelWaveNum", "Waves"},
    {"CheckBoxAADraw", "AntiAliasing"},
    {"ButtonReset", "Reset"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterConcentEnglishCount = int(sizeof kFormFilterConcentEnglish / sizeof kFormFilterConcentEnglish[0]);

const TEnglishText kFormFilterRyusenEnglish[] = {
    {"", "Ryu Sen"},
    {"LabelLength", "Length"},
    {"LabelWidth", "Width"},
    {"LabelDensity", "Density"},
    {"LabelLineRandom", "Len Rnd"},
    {"LabelWidthRandom", "Width Rnd"},
    {"LabelDensityRandom", "Dens Rnd"},
    {"CheckBoxAADraw", "AntiAliasing"},
    {"CheckBoxHalftone", "Halftone"},
    {"CheckBoxNuki", "FadeOut"},
    {"LabelAngle", "Angle"},
    {"ButtonReset", "Reset"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterRyusenEnglishCount = int(sizeof kFormFilterRyusenEnglish / sizeof kFormFilterRyusenEnglish[0]);
// Items correspond by position, so this list must keep the number and order of the Japanese one:
// index 1 has to mean the same setting in both.
const TEnglishList kFormFilterRyusenEnglishLists[] = {
    {"ComboBoxType", "Default\nLine"},
};
const int kFormFilterRyusenEnglishListCount = int(sizeof kFormFilterRyusenEnglishLists / sizeof kFormFilterRyusenEnglishLists[0]);

const TEnglishText kFormFilterUniEnglish[] = {
    {"", "Uni Flash"},
    {"LabelLength", "Length"},
    {"LabelWidth", "Width"},
    {"LabelDensity", "Density"},
    {"LabelLineRandom", "Len Rnd"},
    {"LabelWidthRandom", "Width Rnd"},
    {"LabelDensityRandom", "Dens Rnd"},
    {"LabelOffsetRandom", "Offset Rnd"},
    {"LabelWavePower", "Wave Pow"},
    {"LabelWavePhase", "Wave Phase"},
    {"LabelWaveNum", "Waves"},
    {"CheckBoxAADraw", "AntiAliasing"},
    {"ButtonReset", "Reset"},
    {"CheckBoxOutside", "FadeOutside"},
    {"CheckBoxInside", "FadeInside"},
    {"BitBtnOk", "OK"},
    {"BitBtnCancel", "Cancel"},
};
const int kFormFilterUniEnglishCount = int(sizeof kFormFilterUniEnglish / sizeof kFormFilterUniEnglish[0]);
// clang-format on

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormFilterRyusenOwnEnglish[] = {
    {"LabelDeg", "deg"},
};
const int kFormFilterRyusenOwnEnglishCount = int(sizeof kFormFilterRyusenOwnEnglish / sizeof kFormFilterRyusenOwnEnglish[0]);

// The third field marks this text as a hint, not a caption. It is the English of kUniCentreHint,
// so the two change together.
const TEnglishText kFormFilterUniOwnEnglish[] = {
    {"TrackBarCenter", "Center of the fade", TEnglishProperty::Hint},
};
const int kFormFilterUniOwnEnglishCount = int(sizeof kFormFilterUniOwnEnglish / sizeof kFormFilterUniOwnEnglish[0]);
// clang-format on

}  // namespace tavu
