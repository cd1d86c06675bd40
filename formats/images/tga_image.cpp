// The TGA codec's connection to 32-bit images.
#include <cstdio>

#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/tga_codec.h"
#include "image/image32.h"
#include "image/picture_limits.h"
#include "platform/fs_file.h"

namespace tavu {

namespace {

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(uint8_t code) {
    SetPictureFailure(std::string("TGA: ") + TgaResultText(code));
    return false;
}

// Grey pictures of 16 bits carry grey and alpha; every other depth goes through TgaUnpackPixel.
uint32_t PixelAt(const TgaImage& record, const uint8_t* p, bool greyAlpha) {
    // The multiplication copies the grey into all three colour channels: bytes 0x40, 0x80 give
    // 0x80404040.
    if (greyAlpha) return uint32_t(p[1]) << 24 | uint32_t(p[0]) * 0x010101u;
    uint8_t b = 0, g = 0, r = 0, a = 255;
    TgaUnpackPixel(p, record.pixelDepth, &b, &g, &r, &a);
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace

// The picture is read and expanded in the record first, and Resize is the first step to touch this
// image, so a damaged file leaves the old picture in place.
bool CImage32::LoadTga(const std::string& path) {
    std::FILE* stream = platform::OpenFile(path, "rb");
    if (!stream) {
        SetPictureFailure("TGA: the file cannot be read");
        return false;
    }
    TgaImage record;
    uint8_t code = TgaRead(&record, stream);
    std::fclose(stream);
    // Refused from the header: too large for the use, or too much to hold.
    if (code == kTgaOutOfMemory && !IsPictureSizeAllowed(record.width, record.height)) {
        SetPictureFailure("TGA: " + PictureSizeRefusal(record.width, record.height));
        return false;
    }
    // The header fields outlive a failed read, so the hold can be worked out again here. If it is
    // allowed this time, the next line reports the codec's own text.
    if (code == kTgaOutOfMemory && !AllowPictureHold(TgaReadingHold(&record))) return false;
    if (code != kTgaOk) return Fail(code);
    // Must come before the pixels are converted, or 8-bit indices would be unpacked as grey
    // values.
    if (TgaIsColourMapped(&record) && (code = TgaExpandColourMap(&record)) != kTgaOk) {
        TgaFree(&record);
        return Fail(code);
    }
    if (!Resize(record.width, record.height)) {
        TgaFree(&record);
        return Fail(kTgaOutOfMemory);
    }
    const bool greyAlpha = (record.imageType == 3 || record.imageType == 11) && record.pixelDepth == 16;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* out = At(0, y);
        for (int32_t x = 0; x < width; ++x) out[x] = PixelAt(record, TgaPixelAddress(&record, x, y), greyAlpha);
    }
    TgaFree(&record);
    return true;
}

bool CImage32::SaveTga(const std::string& path) const {
    // The header's sizes have 16 bits. Without this limit the casts below would wrap, 65536
    // becoming 0.
    if (!pixels || width < 1 || height < 1 || width > 65535 || height > 65535) {
        SetPictureFailure("TGA: the picture cannot be written");
        return false;
    }
    const uint8_t code = TgaSaveRle(path, reinterpret_cast<const uint8_t*>(pixels), uint16_t(width),
                                    uint16_t(height), 32);
    // Both of these reasons come from errno, so no call that may change it belongs between the
    // save and here.
    if (code == kTgaOpenFailed) {
        SetPictureFailureFromErrno("Cannot create the file");
    } else if (code == kTgaWriteFailed) {
        SetPictureFailureFromErrno("Cannot write the file");
    } else if (code != kTgaOk) {
        return Fail(code);
    }
    return code == kTgaOk;
}

}  // namespace tavu
