/*
 * Copies text settings, converts sizes to pixels and keeps a per-thread chain of pixel budgets.
 * Each budget remembers the one that was current before it, and Take charges only the newest.
 */
#include "vector/text_balloon.h"

#include <cmath>

namespace tavu {

CTextBalloon::CTextBalloon() = default;

CTextBalloon::~CTextBalloon() = default;

void CTextBalloon::SetFont(const char* face, int charSetOfFace) {
    font = face ? face : "";
    charSet = charSetOfFace;
}

void CTextBalloon::Assign(const CTextBalloon& source) {
    // Without this, clearing lines below would also empty the source.
    if (&source == this) return;
    font = source.font;
    charSet = source.charSet;
    bold = source.bold;
    italic = source.italic;
    strike = source.strike;
    under = source.under;
    column = source.column;
    unitPixel = source.unitPixel;
    cs = source.cs;
    cm = source.cm;
    lm = source.lm;
    textColor = source.textColor;
    backColor = source.backColor;
    edgeColor = source.edgeColor;
    edgePixel = source.edgePixel;
    rotRad = source.rotRad;
    align = source.align;
    lines.clear();
    for (const std::string& line : source.lines) lines.push_back(line);
}

double CTextBalloon::GetPixelSize(double value, int dpi) const {
    // At 144 dpi, 10 points give 20 pixels.
    const double pixels = unitPixel ? value : value / 72.0 * dpi;
    // NaN fails both comparisons below and would slip through unbounded.
    if (std::isnan(pixels)) return 0.0;
    // Points were always held to 512 pixels; pixels and negative spacings are held the same way,
    // so that no setting can ask for a raster of absurd size.
    if (pixels > kMaxPixelSize) return kMaxPixelSize;
    if (pixels < -kMaxPixelSize) return -kMaxPixelSize;
    return pixels;
}

namespace {

thread_local CTextRasterBudget* innermost = nullptr;

}  // namespace

CTextRasterBudget::CTextRasterBudget(int64_t pixels) : left_(pixels < 0 ? 0 : pixels), outer_(innermost) {
    innermost = this;
}

// Budgets must end in the reverse order of their creation, or innermost would point to one that is
// gone.
CTextRasterBudget::~CTextRasterBudget() { innermost = outer_; }

bool CTextRasterBudget::Take(int64_t pixels) {
    if (!innermost) return true;
    // A negative amount would raise what is left. Outer budgets are not reduced by what an inner
    // one gives out.
    if (pixels < 0 || pixels > innermost->left_) return false;
    innermost->left_ -= pixels;
    return true;
}

}  // namespace tavu
