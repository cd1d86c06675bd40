// BMP patterns read straight into ink planes or as colour, through the program's one BMP reader
// (support/bmp_file.h), which checks every header field against the file first, the size against
// the pattern limit (image/picture_limits.h) among them; the plane or image is then weighed against
// what a pattern may take before it is made.
#include <vector>

#include "brush/pattern_library.h"
#include "document/picture_weight.h"
#include "image/picture_limits.h"
#include "image/pixel_value.h"
#include "support/bmp_file.h"
#include "support/path_text.h"

namespace tavu {

namespace {

// The picture of bitsPerPixel the file's bitmap becomes fits what a pattern may take and the
// program can still have (document/picture_weight.h), weighed before a row is decoded.
bool Fits(const CDIB& dib, int bitsPerPixel) {
    return PictureHoldRefusal({dib.width, dib.height, bitsPerPixel, false, 0}).empty();
}

// An uncompressed file of the given depth, read into a plane of that depth; dpi 96 when it names
// no resolution.
bool LoadDepth(CBmpFile* file, const std::string& path, int32_t bits, int32_t* dpi) {
    *dpi = 96;
    if (!file->Load(path) || file->Dib().bitCount != bits ||
        file->Dib().Header().compression != platform::kDibRgb || !Fits(file->Dib(), bits))
        return false;
    if (file->Dpi() > 0) *dpi = file->Dpi();
    return true;
}

}  // namespace

bool LoadBmp1Bit(CImage1* plane, const std::string& path, int32_t* dpi) {
    CPictureUseScope use(EPictureUse::kPattern);
    CBmpFile file;
    if (!LoadDepth(&file, path, 1, dpi)) return false;
    const CDIB& dib = file.Dib();
    if (!plane->Resize(dib.width, dib.height)) return false;
    // Ink is the darker palette colour (index 1 when both are equally bright).
    dib.ToImage1(*plane, true);
    return true;
}

bool LoadBmp8BitGrey(CImage8* plane, const std::string& path, int32_t* dpi) {
    CPictureUseScope use(EPictureUse::kPattern);
    CBmpFile file;
    if (!LoadDepth(&file, path, 8, dpi)) return false;
    const CDIB& dib = file.Dib();
    uint8_t ink[256];
    for (int32_t i = 0; i < 256; ++i) ink[i] = i < dib.paletteCount ? uint8_t(255 - PixelAverage(dib.palette[i])) : 0;
    if (!plane->Resize(dib.width, dib.height)) return false;
    std::vector<uint8_t> row(static_cast<size_t>(dib.width));
    for (int32_t y = 0; y < dib.height; ++y) {
        dib.DecodeRowIndices(y, row.data());
        uint8_t* out = plane->GetPixelPtr(0, y);
        for (int32_t x = 0; x < dib.width; ++x) out[x] = ink[row[size_t(x)]];
    }
    return true;
}

bool LoadBmpColour(CImage32* image, const std::string& path, std::string* why) {
    // The reader holds no more than the file; the colour image can take 32 times that (1-bit rows),
    // so its size is held to the pattern limit from the header, before it is made.
    CPictureUseScope use(EPictureUse::kPattern);
    auto refuse = [why](const std::string& reason) {
        if (why) *why = "BMP: " + reason;
        return false;
    };
    CBmpFile file;
    if (!file.Load(path)) return refuse(file.Failure());
    const CDIB& dib = file.Dib();
    const std::string tooMuch = PictureHoldRefusal({dib.width, dib.height, 32, false, 0});
    if (!tooMuch.empty()) return refuse(tooMuch);
    if (!image->Resize(dib.width, dib.height)) return refuse("Not enough memory");
    dib.ToImage32(*image);
    image->PixelOp(1, 0xFF000000u);
    return true;
}

int32_t LoadPatternPlanes(const std::string& path, CImage1* plane1, CImage8* plane8) {
    CPictureUseScope use(EPictureUse::kPattern);
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    if (ext != ".bmp") return 32;
    int32_t bits = 0, dpi = 0;
    bool compressed = false, colour = false;
    if (!ProbeBmpFile(path, &bits, &compressed, &colour)) return 32;
    if (bits == 1 && LoadBmp1Bit(plane1, path, &dpi)) return 1;
    if (bits == 8 && !colour && LoadBmp8BitGrey(plane8, path, &dpi)) return 8;
    return 32;
}

}  // namespace tavu
