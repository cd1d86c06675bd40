// Pictures on the clipboard, read for a paste (or File > New from the clipboard) by the program's own
// readers: the program's packed bitmap, and the pictures other programs offer in the form of a file
// of some type (PNG, BMP, TIFF, JPEG). Each reader holds the limit of a pasted picture
// (image/picture_limits.h) and weighs the picture with the layer or document a paste makes of it
// before anything is decoded (document/picture_weight.h), so that a picture of any size the machine
// can hold is pasted, and one it cannot hold is refused with the memory it needs. The clipboard is
// open (platform/clipboard.h) around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// Asked with the picture's size and the depth it comes in (1, 8 or 32) once its header was read and
// checked, before anything of it is decoded: what the caller makes of the picture is weighed there.
// `readBytes` are the clipboard's data copied to be read, held while the picture is decoded and given
// up once it is, before the caller makes anything of it. Its false refuses the picture, no reason
// noted (the gate has told the user).
using TClipboardPictureGate =
    std::function<bool(int32_t width, int32_t height, int32_t depth, int64_t readBytes)>;

// A packed bitmap into the image of its depth (any of the three may be null): 1 bit into image1, 8
// bits into image8, 16, 24 and 32 bits into image32 (24 bits opaque); *depth takes 1, 8 or 32. False
// when the bitmap is of another depth, does not fit its block or is larger than a pasted picture may
// be, and false with the reason noted (formats/images/picture_failure.h) when it is refused for the
// memory it needs; a picture within those limits but too large for the memory left throws
// std::bad_alloc with its size noted (image/picture_size_note.h).
bool ReadClipboardDib(const uint8_t* block, size_t size, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth, const TClipboardPictureGate& gate = nullptr);

// Another program offers a picture in a type the program reads.
bool IsClipboardPictureFileOffered();
// That picture, in the first of the types offered that the program reads (PNG first, then BMP, TIFF
// and JPEG), into the image of its depth as ReadClipboardDib gives it: PNG and JPEG pictures at 32
// bits, BMP and TIFF ones at their own. False when no type is offered that the program reads, and
// false with the reader's own reason noted, as File > Open gives it, when the picture cannot be read
// or is refused for its size or the memory it needs.
bool ReadClipboardPictureFile(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth,
                              const TClipboardPictureGate& gate = nullptr);

}  // namespace tavu
