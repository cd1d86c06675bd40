#include "formats/native/form_open_preview_gfx.h"

#include "formats/images/jpeg_file.h"
#include "formats/images/psd_probe.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "support/path_text.h"

namespace tavu {

namespace {

bool DecodeThumbnail(CImage32* image, const uint8_t* bytes, int32_t count) {
    return DecodePsdJpegThumbnail(*image, bytes, count);
}

}  // namespace

bool TFormOpenPreviewGFX::LoadTypedPreview(std::string fileName, std::string extension, CImage32* image,
                                           int32_t* width, int32_t* height, std::string*) {
    // The binary part of a two-file document previews the document it belongs to.
    if (extension == ".svl" || extension == ".svlbin") {
        if (extension == ".svlbin") fileName = ReplacePathExtension(fileName, ".svl");
        return LoadSvlThumbnail(image, fileName, width, height);
    }
    if (extension == ".svk") return LoadSvkThumbnail(image, fileName, width, height);
    // Without a thumbnail the dialog reads the merged image in full.
    if (extension == ".psd") return ReadPsdThumbnail(fileName, image, width, height, DecodeThumbnail);
    return false;
}

}  // namespace tavu
