// Opening a picture file as a new document of one layer: TIFF, BMP and PNG at the file's own depth
// (24 and colour into a 32-bit layer, grey into an 8-bit layer, bilevel into a 1-bit layer), Radiance
// HDR through the exposure dialog, and every other picture through LoadImageFile into a 32-bit layer.
// A TIFF gives its own resolution, a BMP its own unless it names none; the others open at 600 dpi.
#pragma once

#include <string>

#include "formats/native/document_open.h"

namespace tavu {

// kUnavailable for an extension that names no picture format; kCancelled when the exposure dialog
// was cancelled; kFailed when every reader refused the file (the reason is left for the caller,
// formats/images/picture_failure.h).
EImageOpen OpenPictureDocument(COpenHost* host, const std::string& path, const std::string& ext, bool recent);

}  // namespace tavu
