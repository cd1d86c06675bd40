#include "commands/canvas_size_check.h"

#include "document/document_dpi.h"
#include "document/manga_core.h"
#include "image/safe_math.h"
#include "platform/field_number.h"

namespace tavu {

bool IsCanvasSide(double pixels) {
    // Written so that a side that is no number at all is refused too.
    const double side = RoundHalfAway(pixels);
    return side >= 1 && side <= kMaxCanvasSide;
}

bool IsDocumentResolution(int64_t dpi) {
    return dpi >= kMinDocumentDpi && dpi <= kMaxDocumentDpi;
}

ENumberField UnreadableField(const std::string& width, const std::string& height, const std::string* resolution) {
    double side = 0;
    // Wider than any resolution, so that a number too large for one is refused as out of range.
    int64_t dpi = 0;
    if (!platform::ReadFieldReal(width, &side)) return ENumberField::kWidth;
    if (!platform::ReadFieldReal(height, &side)) return ENumberField::kHeight;
    if (resolution && !platform::ReadFieldInteger(*resolution, &dpi)) return ENumberField::kResolution;
    return ENumberField::kNone;
}

// clang-format off
const TLanguageText kNumberRefused = {u8"数値を入力してください。", u8"Enter a number."};
const TLanguageText kCanvasSizeRefused = {u8"幅と高さは 1 から 32760 pixel の範囲で指定してください。",
                                          u8"Enter a width and a height from 1 to 32760 pixels."};
const TLanguageText kResolutionRefused = {u8"解像度は 1 から 10000 dpi の範囲で入力してください。",
                                          u8"Enter a resolution from 1 to 10000 dpi."};
// clang-format on

}  // namespace tavu
