// The one entry through which the program loads a picture file into a plain 32-bit image when it
// needs pixels rather than a document: the pattern and brush palette, the object window, the open
// front end's fallback. The reader is chosen by the extension alone, which the caller passes
// lower-cased with its dot (".bmp", ".jpg", ".jpeg", ".png", ".psd", ".tga", ".tif", ".tiff").
#pragma once

#include <cstdint>
#include <string>

#include "formats/images/picture_decode.h"

namespace tavu {

class CImage32;

// *dpi is 600 unless a TIFF file gives its resolution. True when the reader filled the image; false
// for another extension (the image untouched) or a file the reader refused (with a reason,
// formats/images/picture_failure.h). 8-bit and 1-bit TIFF files come out as opaque grey or black
// and white pixels; a PSD file gives its merged image.
bool LoadImageFile(CImage32& image, const std::string& path, const std::string& extension, int32_t* dpi);

// The same for a picture used inside the program (a brush tip, a pattern, a picture object): false
// too when it is larger than its use allows. PNG and JPEG files are refused from their header before
// anything is decoded; the other readers hold the canvas limits while reading and the use's limit is
// checked on what they read.
bool LoadImageFileFor(EPictureUse use, CImage32& image, const std::string& path, const std::string& extension,
                      int32_t* dpi);

}  // namespace tavu
