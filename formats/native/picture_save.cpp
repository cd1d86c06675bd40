#include "formats/native/picture_save.h"

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/progress.h"

namespace tavu {

namespace {

enum class EKind { kNone, kBmp, kTiff, kPng, kTga, kJpeg };

EKind KindOf(const std::string& ext) {
    if (ext == ".bmp") return EKind::kBmp;
    if (ext == ".tif" || ext == ".tiff") return EKind::kTiff;
    if (ext == ".png") return EKind::kPng;
    if (ext == ".tga") return EKind::kTga;
    if (ext == ".jpg" || ext == ".jpeg") return EKind::kJpeg;
    return EKind::kNone;
}

// The kind of the document's only layer when it is a raster one; -1 otherwise.
int32_t SingleRasterKind(const CMangaEngine& document) {
    if (document.GetLayerCount() != 1) return -1;
    const CMangaLayer* layer = document.GetLayerAt(0);
    return layer && layer->IsRaster() ? layer->kind : -1;
}

// PNG and TGA keep transparency unless the page is one layer that has none: an opaque 32-bit layer,
// or a layer of another kind.
bool InitialKeepAlpha(CSaveWindow* window, const CMangaEngine& document) {
    if (document.GetLayerCount() != 1) return true;
    const CMangaLayer* layer = document.GetLayerAt(0);
    if (!layer || layer->kind != CMangaLayer::kKind32) return false;
    CImageTile32 copy;
    window->CopyActiveLayer32(copy);
    return HasTransparentPixel(copy);
}

EImageSave Result(bool written) { return written ? EImageSave::kSaved : EImageSave::kFailed; }

// BMP and TIFF: a grey or bilevel layer at its depth, a single 32-bit layer or the flattened page
// at 24 bits over white.
template <class W24, class W8, class W1>
EImageSave SaveAtLayerDepth(CSaveWindow* window, const CMangaEngine& document, W24 write24, W8 write8, W1 write1) {
    const int32_t kind = SingleRasterKind(document);
    bool keepAlpha = false;
    int32_t quality = 0, w = 0, h = 0;
    CImageTile32 plane32;
    if (kind == CMangaLayer::kKind8 || kind == CMangaLayer::kKind1 || kind == CMangaLayer::kKind32) {
        if (!window->AskExportOptions(w, h, false, keepAlpha, quality)) return EImageSave::kCancelled;
        CWriting writing(window);
        if (kind == CMangaLayer::kKind8) {
            CImageTile8 plane;
            window->CopyActiveLayer8(plane);
            return Result(write8(plane));
        }
        if (kind == CMangaLayer::kKind1) {
            CImageTile1 plane;
            window->CopyActiveLayer1(plane);
            return Result(write1(plane));
        }
        window->CopyActiveLayer32(plane32);
        return Result(write24(plane32));
    }
    if (!window->RenderToTiles32(plane32, false, keepAlpha, quality)) return EImageSave::kCancelled;
    CWriting writing(window);
    return Result(write24(plane32));
}

EImageSave SavePng(CSaveWindow* window, const CMangaEngine& document, const std::string& path) {
    const int32_t kind = SingleRasterKind(document);
    int32_t quality = 0, w = 0, h = 0;
    if (kind == CMangaLayer::kKind8 || kind == CMangaLayer::kKind1) {
        // Offered but unchecked: a grey or bilevel layer has no transparency to keep.
        bool keepAlpha = false;
        if (!window->AskExportOptions(w, h, true, keepAlpha, quality)) return EImageSave::kCancelled;
        CWriting writing(window);
        if (kind == CMangaLayer::kKind8) {
            CImageTile8 plane;
            window->CopyActiveLayer8(plane);
            return Result(SavePngTiles8(path, plane, GetProgramProgress()));
        }
        CImageTile1 plane;
        window->CopyActiveLayer1(plane);
        return Result(SavePngTiles1(path, plane, GetProgramProgress()));
    }
    bool keepAlpha = InitialKeepAlpha(window, document);
    CImageTile32 plane;
    if (!window->RenderToTiles32(plane, true, keepAlpha, quality)) return EImageSave::kCancelled;
    CWriting writing(window);
    return Result(keepAlpha ? SavePngTiles32(path, plane, GetProgramProgress())
                            : SavePngTiles24(path, plane, GetProgramProgress()));
}

EImageSave SaveFlat(CSaveWindow* window, const CMangaEngine& document, const std::string& path, EKind kind) {
    const bool tga = kind == EKind::kTga;
    bool keepAlpha = tga && InitialKeepAlpha(window, document);
    int32_t quality = tga ? 0 : window->GetJpegQuality();
    if (!tga && quality <= 0) quality = 80;
    CImage32 image(1, 1);
    if (!window->RenderToImage32(image, tga, keepAlpha, quality)) return EImageSave::kCancelled;
    CWriting writing(window);
    if (tga) return Result(image.SaveTga(path));
    // JPEG has no alpha: whatever the page left transparent is white.
    image.PixelOp(4, 0xFFFFFFFFu);
    const int32_t q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    if (!SaveJpegFile(&image, path, uint8_t(q))) return EImageSave::kFailed;
    window->SetJpegQuality(q);
    return EImageSave::kSaved;
}

}  // namespace

EImageSave SavePictureDocument(CSaveWindow* window, const std::string& path, const std::string& ext) {
    const EKind kind = KindOf(ext);
    CMangaEngine* document = window->GetDocument();
    if (kind == EKind::kNone || !document) return EImageSave::kUnavailable;
    TakePictureFailure();
    const int32_t dpi = document->dpi;
    const TProgressCallback progress = GetProgramProgress();
    switch (kind) {
        case EKind::kBmp:
            return SaveAtLayerDepth(
                window, *document, [&](const CImageTile32& p) { return SaveBmpTiles24(p, path, dpi, progress); },
                [&](const CImageTile8& p) { return SaveBmpTiles8(p, path, dpi, progress); },
                [&](const CImageTile1& p) { return SaveBmpTiles1(p, path, dpi, progress); });
        case EKind::kTiff:
            return SaveAtLayerDepth(
                window, *document, [&](const CImageTile32& p) { return SaveTiffTiles24(p, dpi, path, progress); },
                [&](const CImageTile8& p) { return SaveTiffTiles8(p, dpi, path, progress); },
                [&](const CImageTile1& p) { return SaveTiffTiles1(p, dpi, path, progress); });
        case EKind::kPng:
            return SavePng(window, *document, path);
        default:
            return SaveFlat(window, *document, path, kind);
    }
}

}  // namespace tavu
