// The sizes and resolutions a dialog may give a canvas. File > New, the canvas size and the
// resolution dialogs hold what the user types to the same ranges and refuse what lies outside them
// with the same words, so that a typed -5 does not become a page of 1 pixel without a word, nor
// 99999999 a resolution no page can be printed at. They read their fields alike too: a text that is
// no number is refused before anything is weighed, rather than read as the size or resolution the
// field held before (a cleared resolution would otherwise become 600 dpi).
#pragma once

#include <cstdint>
#include <string>

#include "support/language_text.h"

namespace tavu {

// A side in pixels as the canvas takes it (rounded half away from zero) lies within 1 to 32760.
bool IsCanvasSide(double pixels);
// A resolution lies within 1 to 10000 dpi.
bool IsDocumentResolution(int64_t dpi);

// The field of a sizing dialog whose text is no number.
enum class ENumberField { kNone, kWidth, kHeight, kResolution };

// The first field, in the dialogs' order, whose text is no number as File > New reads it: the sides
// as decimal numbers ("12.5" and " 12" are numbers), the resolution as a whole one ("12.5" is not;
// "99999999999" is, out of range).
// A null resolution is a field the dialog does not read (the layer's scaling shows the document's).
ENumberField UnreadableField(const std::string& width, const std::string& height, const std::string* resolution);

// The refusals, in both interface languages.
extern const TLanguageText kNumberRefused;
extern const TLanguageText kCanvasSizeRefused;
extern const TLanguageText kResolutionRefused;

}  // namespace tavu
