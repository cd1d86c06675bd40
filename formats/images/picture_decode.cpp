#include "formats/images/picture_decode.h"

#include <cstdio>

#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"

namespace tavu {

namespace {

// The picture's declared size within the use in force and what is left of the budget, which is
// charged when it fits.
bool Charge(int64_t w, int64_t h, CPictureBudget* budget) {
    if (!IsPictureSizeAllowed(w, h)) return false;
    CPictureBudget own;
    return (budget ? budget : &own)->Take(w * h);
}

bool DecodePng(const uint8_t* data, size_t size, CPictureBudget* budget, CImage32* image) {
    // The file reader over the bytes: the stream reads them where they lie.
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream) return false;
    CPngDecoder decoder;
    if (!decoder.OpenStream(stream)) return false;
    return Charge(decoder.width, decoder.height, budget) && ReadPngRows32(decoder, image, nullptr);
}

bool DecodeJpeg(const uint8_t* data, size_t size, CPictureBudget* budget, CImage32* image) {
    return DecodeJpegFromMemory(*image, data, size,
                                [budget](int32_t w, int32_t h) { return Charge(w, h, budget); });
}

}  // namespace

bool CPictureBudget::Take(int64_t pixels) {
    if (pixels < 0 || pixels > left_) return false;
    left_ -= pixels;
    return true;
}

bool DecodePictureBytes(const uint8_t* data, size_t size, const std::string& ext, EPictureUse use,
                        CPictureBudget* budget, CImage32* image) {
    if (!data || size == 0) return false;
    std::string lower = ext;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    CPictureUseScope scope(use);
    // The readers give their reasons, but a picture inside a file is passed over without a word: its
    // reason goes with it, and the file's own road keeps what it had noted.
    CPictureFailureScope failure;
    bool ok = false;
    if (lower == "png")
        ok = DecodePng(data, size, budget, image);
    else if (lower == "jpg" || lower == "jpeg")
        ok = DecodeJpeg(data, size, budget, image);
    if (!ok) image->Resize(0, 0);
    return ok;
}

}  // namespace tavu
