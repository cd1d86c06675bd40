// The texts the filter dialogs are designed with, by component name, one table per dialog (each in
// the *_texts.cpp beside its form), for the interface-language switch to find.
#pragma once

#include "support/form_texts.h"

namespace tavu {

extern const TFormTextRow kFormFilterPosterTexts[];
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
extern const char8_t* const kFormFilterRyusenHalftoneOn;
extern const char8_t* const kFormFilterRyusenHalftoneOff;
extern const char8_t* const kUniCentreHint;
// The binarisation dialog's status line.
extern const char8_t* const kFormDitherStatusText;

}  // namespace tavu
