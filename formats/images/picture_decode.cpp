#include "formats/images/picture_decode.h"

#include <cstdio>
#include <cstring>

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

std::string LowerExt(std::string ext) {
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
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
    const std::string lower = LowerExt(ext);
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

bool PictureBytesSize(const uint8_t* data, size_t size, const std::string& ext, int32_t* width, int32_t* height) {
    *width = *height = 0;
    if (!data || size == 0) return false;
    const std::string lower = LowerExt(ext);
    CPictureFailureScope failure;
    if (lower == "png") {
        // The signature, then the header chunk, always first: its width and height, big-endian.
        static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        if (size < 24 || std::memcmp(data, kStart, sizeof kStart) != 0) return false;
        const auto bigEndian = [](const uint8_t* p) {
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t w = bigEndian(data + 16), h = bigEndian(data + 20);
        if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) return false;
        *width = int32_t(w);
        *height = int32_t(h);
    } else if (lower == "jpg" || lower == "jpeg") {
        // The reader stops at its size gate, before anything is made.
        CImage32 none;
        DecodeJpegFromMemory(none, data, size, [&](int32_t w, int32_t h) {
            *width = w;
            *height = h;
            return false;
        });
    }
    return *width > 0 && *height > 0;
}

}  // namespace tavu
