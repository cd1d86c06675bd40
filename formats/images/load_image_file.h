// The one entry through which the program loads a picture file into a plain 32-bit image when it
// needs pixels rather than a document: the pattern and brush palette, the object window, the open
// front end's fallback. The reader is chosen by the extension alone, which the caller passes
// lower-cased with its dot (".bmp", ".jpg", ".jpeg", ".png", ".psd", ".tga", ".tif", ".tiff").
#pragma once

#include <cstdint>
#include <string>

#include "image/picture_limits.h"

namespace tavu {

class CImage32;

// *dpi is 600 unless a TIFF file gives its resolution. True when the reader filled the image; false
// for another extension (the image untouched) or a file the reader refused (with a reason,
// formats/images/picture_failure.h). 8-bit and 1-bit TIFF files come out as opaque grey or black
// and white pixels; a PSD file gives its merged image. The picture is read for a document.
bool LoadImageFile(CImage32& image, const std::string& path, const std::string& extension, int32_t* dpi);

// The same for a picture read for another use (a brush tip, a pattern, a picture object, the open
// dialog's preview): every reader holds the use's limit (image/picture_limits.h), refusing a larger
// picture from the size its file declares, and one whose reading would hold more than the use may
// take or the program can still have (document/picture_weight.h), before anything is allocated or
// decoded.
bool LoadImageFileFor(EPictureUse use, CImage32& image, const std::string& path, const std::string& extension,
                      int32_t* dpi);

}  // namespace tavu
