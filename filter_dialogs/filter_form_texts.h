// The texts the filter dialogs are designed with, by component name, one table per dialog (each in
// the *_texts.cpp beside its form), for the interface-language switch to find.
#pragma once

#include "widgets/english_interface.h"

#include "support/language_text.h"
#include "widgets/form_texts.h"

namespace tavu {

// Links the filter dialogs to constant text tables that are defined in other source files. Each
// table comes as an array without a bound plus an int count, and both are handed together to a
// routine such as ApplyFormTexts along with the form. The first block holds the texts the forms
// are built with; the later blocks hold English, split into single texts and, for some dialogs,
// whole item lists. A defining .cpp must include this header, since a namespace-scope const
// without an earlier extern declaration stays private to its own file.
extern const TFormTextRow kFormFilterPosterTexts[];
// Needed because the array has no bound here, so an including file cannot take its sizeof. In the
// dither tables the count is computed beside the rows, so adding a row there needs no edit here.
extern const int kFormFilterPosterTextCount;
extern const TFormTextRow kFormFilterChannelTexts[];
extern const int kFormFilterChannelTextCount;
extern const TFormTextRow kFormFilterHSVTexts[];
extern const int kFormFilterHSVTextCount;
extern const TFormTextRow kFormFilterGaussTexts[];
extern const int kFormFilterGaussTextCount;
extern const TFormTextRow kFormFilterMosaicTexts[];
extern const int kFormFilterMosaicTextCount;
extern const TFormTextRow kFormFilterReductionTexts[];
extern const int kFormFilterReductionTextCount;
extern const TFormTextRow kFormFilterLevelTexts[];
extern const int kFormFilterLevelTextCount;
extern const TFormTextRow kFormFilterBalanceTexts[];
extern const int kFormFilterBalanceTextCount;
extern const TFormTextRow kFormFilterTonecurveTexts[];
extern const int kFormFilterTonecurveTextCount;
extern const TFormTextRow kFormDitherTexts[];
extern const int kFormDitherTextCount;
extern const TFormTextRow kFormFilterMotionTexts[];
extern const int kFormFilterMotionTextCount;
extern const TFormTextRow kFormFilterRadialTexts[];
extern const int kFormFilterRadialTextCount;
extern const TFormTextRow kFormFilterNoiseTexts[];
extern const int kFormFilterNoiseTextCount;
// The sliders, check box and button the three line-effect dialogs share, and each one's own.
extern const TFormTextRow kLineEffectTexts[];
extern const int kLineEffectTextCount;
extern const TFormTextRow kFormFilterConcentTexts[];
extern const int kFormFilterConcentTextCount;
extern const TFormTextRow kFormFilterUniTexts[];
extern const int kFormFilterUniTextCount;
extern const TFormTextRow kFormFilterRyusenTexts[];
extern const int kFormFilterRyusenTextCount;
// The speed-line dialog's status line for its halftone box, and the uni-flash taper-centre hint.
extern const TLanguageText kFormFilterRyusenHalftoneOn;
// Stands beside the On text as a separate object because one status line shows either of the two,
// which a single fixed row per component could not express.
extern const TLanguageText kFormFilterRyusenHalftoneOff;
// The text is UTF-8, so code that feeds a Shift-JIS control has to convert it first, as the
// binarisation dialog does with its own status text.
extern const char8_t* const kUniCentreHint;
// The binarisation dialog's status line.
extern const char8_t* const kFormDitherStatusText;


// English.

extern const TEnglishText kFormDitherEnglish[];
extern const int kFormDitherEnglishCount;
// Lists are kept apart from single texts because one string holds all the entries of a combo box,
// parted by newlines. Entry order must match the designed list, since the dialog uses the item
// index itself as the style.
extern const TEnglishList kFormDitherEnglishLists[];
extern const int kFormDitherEnglishListCount;


// English.

extern const TEnglishText kFormFilterLevelEnglish[];
extern const int kFormFilterLevelEnglishCount;
extern const TEnglishList kFormFilterLevelEnglishLists[];
extern const int kFormFilterLevelEnglishListCount;


// English.

extern const TEnglishText kFormFilterTonecurveEnglish[];
extern const int kFormFilterTonecurveEnglishCount;


// English.

extern const TEnglishText kFormFilterChannelEnglish[];
extern const int kFormFilterChannelEnglishCount;


// English.

extern const TEnglishText kFormFilterHSVEnglish[];
extern const int kFormFilterHSVEnglishCount;


// English.

extern const TEnglishText kFormFilterBalanceEnglish[];
extern const int kFormFilterBalanceEnglishCount;
// The index picked in the balance dialog's combo box goes straight into mixType, so a translated
// list must keep the order of the designed one.
extern const TEnglishList kFormFilterBalanceEnglishLists[];
extern const int kFormFilterBalanceEnglishListCount;


// English.

extern const TEnglishText kFormFilterPosterEnglish[];
extern const int kFormFilterPosterEnglishCount;


// English.

extern const TEnglishText kFormFilterReductionEnglish[];
extern const int kFormFilterReductionEnglishCount;


// English.

extern const TEnglishText kFormFilterGaussEnglish[];
extern const int kFormFilterGaussEnglishCount;


// English.

extern const TEnglishText kFormFilterMosaicEnglish[];
extern const int kFormFilterMosaicEnglishCount;
extern const TEnglishList kFormFilterMosaicEnglishLists[];
extern const int kFormFilterMosaicEnglishListCount;


// English of the blurs, the noise and the line effects.
extern const TEnglishText kFormFilterMotionEnglish[];
extern const int kFormFilterMotionEnglishCount;
extern const TEnglishText kFormFilterRadialEnglish[];
extern const int kFormFilterRadialEnglishCount;
extern const TEnglishText kFormFilterNoiseEnglish[];
extern const int kFormFilterNoiseEnglishCount;
extern const TEnglishList kFormFilterNoiseEnglishLists[];
extern const int kFormFilterNoiseEnglishListCount;
extern const TEnglishText kFormFilterConcentEnglish[];
extern const int kFormFilterConcentEnglishCount;
extern const TEnglishText kFormFilterRyusenEnglish[];
extern const int kFormFilterRyusenEnglishCount;
extern const TEnglishList kFormFilterRyusenEnglishLists[];
extern const int kFormFilterRyusenEnglishListCount;
extern const TEnglishText kFormFilterUniEnglish[];
extern const int kFormFilterUniEnglishCount;

// English texts beyond the published tables.
extern const TEnglishText kFormFilterRyusenOwnEnglish[];
// Belongs to the table just above and not to kFormFilterRyusenEnglish, which has its own count;
// swapping the two would cut a table short or read past its end.
extern const int kFormFilterRyusenOwnEnglishCount;
extern const TEnglishText kFormFilterUniOwnEnglish[];
extern const int kFormFilterUniOwnEnglishCount;


}  // namespace tavu
