#include "formats/images/load_image_file.h"

#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/png_file.h"
#include "formats/images/psd_messages.h"
#include "formats/images/psd_probe.h"
#include "formats/images/tiff_file.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

namespace {

// A grey or bilevel TIFF as the colours its ink stands for: 8-bit 0 white to 255 black, 1-bit ink
// black on white.
bool LoadTiff(CImage32& image, const std::string& path, int32_t* dpi) {
    CImage8 grey;
    CImage1 bits;
    int32_t depth = 0;
    if (!ReadTiffImage(&image, &grey, &bits, dpi, &depth, path, nullptr)) return false;
    if (depth == 24) return true;
    const int32_t w = depth == 8 ? grey.width : bits.width, h = depth == 8 ? grey.height : bits.height;
    if (!image.Resize(w, h)) {
        SetPictureFailure(NotEnoughMemoryText(w, h));
        return false;
    }
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* out = image.GetPixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t light = depth == 8 ? 255u - grey.GetPixel(x, y) : bits.GetPixel(x, y) ? 0u : 255u;
            out[x] = 0xFF000000u | light * 0x010101u;
        }
    }
    return true;
}

bool LoadByExtension(CImage32& image, const std::string& path, const std::string& extension, int32_t* dpi) {
    if (extension == ".bmp") return LoadBmpFile(image, path);
    if (extension == ".jpg" || extension == ".jpeg") return LoadJpegFile(image, path);
    if (extension == ".png") {
        CPngDecoder decoder;
        if (!decoder.Open(path)) return false;
        return ReadPngRows32(decoder, &image, nullptr);
    }
    if (extension == ".psd") {
        // The merged image, as it would be printed or shown by a viewer; layers are for documents.
        EPsdError error = EPsdError::kNone;
        if (LoadPsdComposite32(path, &image, &error)) return true;
        SetPictureFailure(PsdRefusalText(error));
        return false;
    }
    if (extension == ".tga") return image.LoadTga(path);
    if (extension == ".tif" || extension == ".tiff") return LoadTiff(image, path, dpi);
    SetPictureFailure("the file's kind is not supported");
    return false;
}

}  // namespace

bool LoadImageFile(CImage32& image, const std::string& path, const std::string& extension, int32_t* dpi) {
    return LoadImageFileFor(EPictureUse::kDocument, image, path, extension, dpi);
}

bool LoadImageFileFor(EPictureUse use, CImage32& image, const std::string& path, const std::string& extension,
                      int32_t* dpi) {
    *dpi = 600;
    // Every reader checks the size its file declares against the use's limit before it allocates
    // anything.
    CPictureUseScope scope(use);
    return PictureReadAnswer(LoadByExtension(image, path, extension, dpi));
}

}  // namespace tavu
