// The open dialog with the preview of the program's own documents: the thumbnail stored in a
// two-file (".svl", or its ".svlbin" part) or single-file (".svk") document with the document's
// canvas size, and the thumbnail kept in a PSD file; every other file is previewed as a picture.
#pragma once

#include "formats/images/form_open_preview.h"

namespace tavu {

class TFormOpenPreviewGFX : public TFormOpenPreview {
public:
    explicit TFormOpenPreviewGFX(platform::TComponent* owner) : TFormOpenPreview(owner) {}

    bool LoadTypedPreview(std::string fileName, std::string extension, CImage32* image, int32_t* width,
                          int32_t* height, std::string* message) override;
};

}  // namespace tavu
