// Saving a document to a picture file. A page of a single raster layer goes to BMP and TIFF at that
// layer's depth (a 32-bit layer at 24 bits), and a grey or bilevel one to PNG as greyscale, without a
// question. Every other page is flattened: one of several layers only after the user agreed to lose
// its layers; PNG and TGA offer to keep transparency (checked, unless the page is one layer without
// any: an opaque 32-bit layer offers nothing, a layer of another kind offers it unchecked), JPEG asks
// its quality from the remembered "JpegQuality" and keeps the quality used; the export settings are
// asked before anything is rendered.
#pragma once

#include <string>

#include "formats/native/document_save.h"

namespace tavu {

// kUnavailable for an extension with no picture writer here; kCancelled when the user declined the
// flattening or the export settings, or when what the file needs does not fit the memory the program
// can still have, which is said before anything is asked (nothing written); kFailed with a reason
// (formats/images/picture_failure.h) when the writer failed, the old file then staying as it was.
EImageSave SavePictureDocument(CSaveWindow* window, const std::string& path, const std::string& ext);

}  // namespace tavu
