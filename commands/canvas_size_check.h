// The sizes and resolutions a dialog may give a canvas. File > New, the canvas size and the
// resolution dialogs hold what the user types to the same ranges and refuse what lies outside them
// with the same words, so that a typed -5 does not become a page of 1 pixel without a word, nor
// 99999999 a resolution no page can be printed at.
#pragma once

#include <cstdint>

#include "support/language_text.h"

namespace tavu {

// A side in pixels as the canvas takes it (rounded half away from zero) lies within 1 to 32760.
bool IsCanvasSide(double pixels);
// A resolution lies within 1 to 10000 dpi.
bool IsDocumentResolution(int64_t dpi);

// The refusals, in both interface languages.
extern const TLanguageText kCanvasSizeRefused;
extern const TLanguageText kResolutionRefused;

}  // namespace tavu
