/*
 * Decides how large a picture may be and words the refusals. Two values shared by the whole
 * process feed each decision: the limit in force, which scopes replace and put back, and the pixel
 * budget. CurrentPictureLimit joins them at each query, and both the checks and the reasons go
 * through it, so a reason has to be asked for while the scope that refused still lives.
 */
#include "image/picture_limits.h"

#include <algorithm>

namespace tavu {

namespace {

constexpr int64_t kCanvasPixels = int64_t(kMaxImageSide) * kMaxImageSide;

int64_t budget = kCanvasPixels;

// The innermost scope's limit; a document's outside every scope.
TPictureSizeLimit& InForce() {
    // Built at the first call, so it is ready even for a scope made during static initialisation.
    static TPictureSizeLimit limit = PictureSizeLimit(EPictureUse::kDocument);
    return limit;
}

}  // namespace

// The names are string literals, so copies of a limit may be kept.
TPictureSizeLimit PictureSizeLimit(EPictureUse use) {
    switch (use) {
        case EPictureUse::kDocument:
            // The canvas at its largest: 4 GB at 32 bits a pixel.
            return {kMaxImageSide, kCanvasPixels, "a document", true, u8"ドキュメント"};
        case EPictureUse::kClipboard:
            // A paste becomes a layer or a document of its own.
            return {kMaxImageSide, kCanvasPixels, "a pasted picture", true, u8"貼り付ける画像"};
        case EPictureUse::kPastedIntoDocument:
            return {kMaxImageSide, kCanvasPixels, "a pasted picture", false, u8"貼り付ける画像"};
        case EPictureUse::kObjectImage:
            // A page scanned at 600 dpi fits.
            return {kMaxImageSide, int64_t(1) << 27, "a picture object", false, u8"画像オブジェクト"};
        case EPictureUse::kPreview:
            // A page of 8192 x 8192 fits; the preview shows 128 pixels of it.
            return {kMaxImageSide, int64_t(1) << 26, "a preview", false, u8"プレビュー"};
        // The pixels bind before the sides do: 8192 x 4096 just fits, 8192 x 8192 does not.
        case EPictureUse::kPattern:
            return {8192, int64_t(1) << 25, "a pattern", false, u8"パターン"};
        // A value outside the enumeration gets the smallest limit of the table.
        case EPictureUse::kBrushTip:
        default:
            // Eight times the largest brush: finer tips are only reduced again.
            return {4096, int64_t(4096) * 4096, "a brush tip", false, u8"ブラシの先端"};
    }
}

CPictureUseScope::CPictureUseScope(EPictureUse use) : previous_(InForce()) {
    const TPictureSizeLimit limit = PictureSizeLimit(use);
    // Equal limits replace too, so that a paste brings its own name and document flag. A preview
    // inside a pattern scope keeps the pattern's limit whole, its name included.
    if (limit.pixels <= previous_.pixels && limit.side <= previous_.side) InForce() = limit;
}

CPictureUseScope::~CPictureUseScope() {
    // Scopes must end in the reverse order of their making, as locals do.
    InForce() = previous_;
}

TPictureSizeLimit CurrentPictureLimit() {
    TPictureSizeLimit limit = InForce();
    // Applied at the query and not stored, so a changed budget holds at once inside living scopes.
    limit.pixels = std::min(limit.pixels, budget);
    return limit;
}

int64_t GetPicturePixelBudget() { return budget; }

void SetPicturePixelBudget(int64_t pixels) { budget = pixels < 1 ? 1 : pixels; }

bool IsPictureSizeAllowed(int64_t width, int64_t height) {
    const TPictureSizeLimit limit = CurrentPictureLimit();
    // The sides are checked first, which keeps the product from overflowing whatever a header
    // declares.
    return width >= 1 && height >= 1 && width <= limit.side && height <= limit.side &&
           width * height <= limit.pixels;
}

bool IsPictureWorkAllowed(int64_t width, int64_t height, int64_t visits) {
    // Measured against the use's largest picture, not this one: small pictures may be gone over
    // more than 8 times.
    return IsPictureSizeAllowed(width, height) && visits >= 0 &&
           visits <= CurrentPictureLimit().pixels * kPicturePasses;
}

std::string PictureSizeRefusal(int64_t width, int64_t height) {
    // Tests the general bound only: 5000 x 10 for a brush tip gets the second reason, though its
    // side is what fails.
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return "the picture's size is outside 1 to 32760 pixels";
    return "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels) is larger than " + CurrentPictureLimit().name + " may be";
}

std::string PictureWorkRefusal(int64_t width, int64_t height) {
    if (!IsPictureSizeAllowed(width, height)) return PictureSizeRefusal(width, height);
    return "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
           " pixels) takes more work to read than " + CurrentPictureLimit().name + " may take";
}

}  // namespace tavu
