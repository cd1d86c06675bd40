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
// The binarisation dialog's status line.
extern const char8_t* const kFormDitherStatusText;

}  // namespace tavu
