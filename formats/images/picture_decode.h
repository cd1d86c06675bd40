// Pictures held as file bytes in memory (the embedded pictures of vector-layer files, brush tips,
// patterns and picture objects read from files) decoded into 32-bit images: PNG of any colour type
// and JPEG, through the same readers as File > Open (formats/images/png_file.h, jpeg_file.h), so
// that one rule holds for a picture whatever it is used for. The bytes are hostile: a few hundred
// bytes can declare a picture of gigabytes, so the size a header declares is checked against the
// limit of what the picture is for (image/picture_limits.h) and against what the file's pictures
// may take together before anything is allocated; a damaged file gives false, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/picture_limits.h"

namespace tavu {

// The pixels that all the pictures of one file may decode to together (a file with several
// embedded pictures shares one budget): by default twice what one picture object may take.
constexpr int64_t kPicturePixelsPerFile = int64_t(1) << 28;

class CPictureBudget {
public:
    explicit CPictureBudget(int64_t pixels = kPicturePixelsPerFile) : left_(pixels) {}
    // Takes the pixels of one picture; false, taking nothing, when fewer are left.
    bool Take(int64_t pixels);
    int64_t Left() const { return left_; }

private:
    int64_t left_;
};

// ext names the format without the dot, any case: "png", "jpg" or "jpeg". False for another
// extension, damaged data, a picture beyond the limit of its use or beyond what is left of the
// budget (null: the picture is a file of its own); the image is then left empty, and no reason is
// given (the reason of formats/images/picture_failure.h keeps what it held). The budget is
// charged for every picture whose header passed the reader's checks and whose declared size it
// allowed, also when its data then turn out damaged.
bool DecodePictureBytes(const uint8_t* data, size_t size, const std::string& ext, EPictureUse use,
                        CPictureBudget* budget, CImage32* image);

// The width and height a picture's header declares, read by the same readers, nothing decoded: a
// few hundred bytes from its start serve a PNG, a JPEG needs its bytes up to its frame header.
// False when the header cannot be read from the bytes given, the format is not one of these, or
// the JPEG reader refuses the size it declares (such a picture is never made).
bool PictureBytesSize(const uint8_t* data, size_t size, const std::string& ext, int32_t* width, int32_t* height);

}  // namespace tavu
