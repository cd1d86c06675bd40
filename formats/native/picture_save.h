// Saving a document to a picture file, the writer chosen by the extension and, for a document of a
// single raster layer, by that layer's depth: BMP, TIFF and PNG write an 8-bit or 1-bit layer as
// it is, every other document is flattened into 32-bit pixels first. PNG and TGA offer to keep
// transparency (checked, unless the single layer is opaque or not a 32-bit one), JPEG asks its
// quality from the remembered "JpegQuality" and keeps the quality used; the export settings are
// asked before anything is rendered.
#pragma once

#include <string>

#include "formats/native/document_save.h"

namespace tavu {

// kUnavailable for an extension with no picture writer here; kCancelled when the user declined the
// export settings; kFailed with a reason (formats/images/picture_failure.h) when the writer failed,
// the old file then staying as it was.
EImageSave SavePictureDocument(CSaveWindow* window, const std::string& path, const std::string& ext);

}  // namespace tavu
