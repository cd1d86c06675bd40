#include "formats/native/picture_save.h"

#include <algorithm>
#include <climits>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/grid_rows.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tga_codec.h"
#include "formats/images/tiff_file.h"
#include "formats/native/save_weight.h"
#include "image/image32.h"
#include "image/progress.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

// "It preserves with layers integrated": asked before a page of several layers is flattened.
constexpr uint8_t kMsgSaveFlattened = 8;

enum class EKind { kNone, kBmp, kTiff, kPng, kTga, kJpeg };

EKind KindOf(const std::string& ext) {
    if (ext == ".bmp") return EKind::kBmp;
    if (ext == ".tif" || ext == ".tiff") return EKind::kTiff;
    if (ext == ".png") return EKind::kPng;
    if (ext == ".tga") return EKind::kTga;
    if (ext == ".jpg" || ext == ".jpeg") return EKind::kJpeg;
    return EKind::kNone;
}

// The document's only layer when it is a raster one; null otherwise.
const CMangaLayer* SingleRasterLayer(const CMangaEngine& document) {
    if (document.GetLayerCount() != 1) return nullptr;
    const CMangaLayer* layer = document.GetLayerAt(0);
    return layer && layer->IsRaster() ? layer : nullptr;
}

EImageSave Result(bool written) { return written ? EImageSave::kSaved : EImageSave::kFailed; }

bool LiesOnCanvas(const CMangaEngine& document, const CMangaLayer& layer) {
    return layer.prop.ofsx == 0 && layer.prop.ofsy == 0 && int64_t(layer.GetWidth()) == document.width &&
           int64_t(layer.GetHeight()) == document.height;
}

// The layer's own grid when it lies on the canvas exactly, else a canvas-sized copy made by the
// window (the parts off the canvas cut away, the uncovered parts empty).
template <class Grid>
const Grid& CanvasPlane(const CMangaEngine& document, const CMangaLayer& layer, const Grid& own, Grid* copy,
                        CSaveWindow* window, void (CSaveWindow::*makeCopy)(Grid&)) {
    if (LiesOnCanvas(document, layer)) return own;
    (window->*makeCopy)(*copy);
    return *copy;
}

// A single raster layer written at its own depth, with nothing asked: BMP and TIFF of any depth (a
// 32-bit layer at 24 bits), PNG of a grey or bilevel layer as greyscale.
template <class W24, class W8, class W1>
EImageSave SaveLayer(CSaveWindow* window, const CMangaEngine& document, const CMangaLayer& layer, W24 write24,
                     W8 write8, W1 write1) {
    CWriting writing(window);
    if (layer.kind == CMangaLayer::kKind8) {
        CImageTile8 copy;
        return Result(write8(
            CanvasPlane(document, layer, layer.tiles8, &copy, window, &CSaveWindow::CopyActiveLayer8)));
    }
    if (layer.kind == CMangaLayer::kKind1) {
        CImageTile1 copy;
        return Result(write1(
            CanvasPlane(document, layer, layer.tiles1, &copy, window, &CSaveWindow::CopyActiveLayer1)));
    }
    CImageTile32 copy;
    return Result(
        write24(CanvasPlane(document, layer, layer.tiles32, &copy, window, &CSaveWindow::CopyActiveLayer32)));
}

// What the export settings may offer for a flattened page: PNG and TGA keep transparency unless the
// page is one layer without any (an opaque 32-bit layer: then it is not offered; a layer of another
// kind: offered, unchecked); JPEG offers its quality.
struct TFlatOptions {
    bool keepAlpha = false;
    bool alphaAvailable = false;
    int32_t quality = 0;
};

TFlatOptions FlatOptions(CSaveWindow* window, const CMangaEngine& document, EKind kind) {
    TFlatOptions o;
    o.keepAlpha = o.alphaAvailable = kind == EKind::kPng || kind == EKind::kTga;
    if (kind == EKind::kJpeg) {
        o.quality = window->GetJpegQuality();
        if (o.quality <= 0) o.quality = 80;
    }
    if (document.GetLayerCount() != 1 || !o.alphaAvailable) return o;
    const CMangaLayer* layer = document.GetLayerAt(0);
    if (!layer || layer->kind != CMangaLayer::kKind32) {
        o.keepAlpha = false;
        return o;
    }
    CImageTile32 copy;
    const CImageTile32& plane =
        CanvasPlane(document, *layer, layer->tiles32, &copy, window, &CSaveWindow::CopyActiveLayer32);
    if (!HasTransparentPixel(plane)) o.keepAlpha = o.alphaAvailable = false;
    return o;
}

// A page of several layers is written flattened only when the user agrees: the layers are not in the
// file, and the document takes its name.
bool FlatteningAgreed(CSaveWindow* window, const CMangaEngine& document) {
    if (document.GetLayerCount() <= 1) return true;
    return ShowMessageBox(window->GetForm(), GetMessageText(kMsgSaveFlattened), kMessageIconInformation,
                          kMessageButtonsOkCancel) == kMessageAnswerOk;
}

// BMP, TIFF and PNG from a tile grid of the flattened page.
template <class W>
EImageSave SaveFlatTiles(CSaveWindow* window, TFlatOptions o, W write) {
    CImageTile32 plane;
    if (!window->RenderToTiles32(plane, o.alphaAvailable, o.keepAlpha, o.quality))
        return EImageSave::kCancelled;
    CWriting writing(window);
    return Result(write(plane, o.keepAlpha));
}

// TGA and JPEG from one image of the flattened page.
EImageSave SaveFlatImage(CSaveWindow* window, TFlatOptions o, const std::string& path, EKind kind) {
    CImage32 image(1, 1);
    if (!window->RenderToImage32(image, o.alphaAvailable, o.keepAlpha, o.quality))
        return EImageSave::kCancelled;
    CWriting writing(window);
    if (kind == EKind::kTga) return Result(image.SaveTga(path));
    // JPEG has no alpha: whatever the page left transparent is white.
    image.PixelOp(4, 0xFFFFFFFFu);
    const int32_t q = o.quality < 1 ? 1 : o.quality > 100 ? 100 : o.quality;
    if (!SaveJpegFile(&image, path, uint8_t(q))) return EImageSave::kFailed;
    window->SetJpegQuality(q);
    return EImageSave::kSaved;
}

// A single raster layer that is written at its own depth.
bool WritesLayerItself(const CMangaLayer* layer, EKind kind) {
    return layer && (kind == EKind::kBmp || kind == EKind::kTiff ||
                     (kind == EKind::kPng && layer->kind != CMangaLayer::kKind32));
}

// What the writer of the kind holds for the rows it encodes side by side (a window of pieces for
// each worker thread): BMP and TIFF rows of 24 bits at most read from 32-bit grid rows.
int64_t WriterWindowBytes(int64_t width, EKind kind) {
    switch (kind) {
        case EKind::kPng: return PngWriterBytes(width);
        case EKind::kTga: return TgaWriterBytes(width);
        case EKind::kJpeg: return JpegWriterBytes(int32_t(std::min<int64_t>(width, INT32_MAX)));
        default: {
            const int64_t gridRow = (width + CImageTile32::kTileMask) / CImageTile32::kTileSize *
                                    int64_t(CImageTile32::kTileRowBytes);
            return GridRowsWindowBytes(gridRow + 4, 3 * width + 4);
        }
    }
}

// The most the road the file takes holds beside the document: a copy of a layer not lying on the
// canvas (also while a lone 32-bit layer is looked through for transparency), the page flattened
// into a grid (BMP, TIFF, PNG) or into one picture (TGA, JPEG) with the composing on the way, and
// the writer.
int64_t PictureSaveBytes(const CMangaEngine& document, EKind kind) {
    const int64_t writer = PictureWriterBytes(document.width) + WriterWindowBytes(document.width, kind);
    const CMangaLayer* layer = SingleRasterLayer(document);
    const int64_t copy = layer && !LiesOnCanvas(document, *layer) ? CanvasLayerCopyBytes(document, *layer) : 0;
    if (WritesLayerItself(layer, kind)) return copy + writer;
    const bool lookedThrough = layer && layer->kind == CMangaLayer::kKind32 && (kind == EKind::kPng || kind == EKind::kTga);
    const int64_t flat = kind == EKind::kTga || kind == EKind::kJpeg
                             ? (int64_t(document.width) + 4) * document.height * 4 +
                                   CompositeWorkBytes(document, document.width, 256)
                             : FlattenedPageBytes(document, 32);
    return std::max(lookedThrough ? copy : 0, flat) + writer;
}

}  // namespace

EImageSave SavePictureDocument(CSaveWindow* window, const std::string& path, const std::string& ext) {
    const EKind kind = KindOf(ext);
    CMangaEngine* document = window->GetDocument();
    if (kind == EKind::kNone || !document) return EImageSave::kUnavailable;
    TakePictureFailure();
    // What the file needs is weighed before anything is asked or written: a page that cannot be
    // copied is refused with both sizes, and the document can still be saved in the program's own
    // format.
    const std::string refusal = ExportMemoryRefusal(PictureSaveBytes(*document, kind));
    if (!refusal.empty()) {
        ShowMessageBox(window->GetForm(), refusal, kMessageIconWarning, kMessageButtonsOk);
        return EImageSave::kCancelled;
    }
    const int32_t dpi = document->dpi;
    const TProgressCallback progress = GetProgramProgress();

    if (const CMangaLayer* layer = SingleRasterLayer(*document)) {
        if (kind == EKind::kBmp)
            return SaveLayer(
                window, *document, *layer,
                [&](const CImageTile32& p) { return SaveBmpTiles24(p, path, dpi, progress); },
                [&](const CImageTile8& p) { return SaveBmpTiles8(p, path, dpi, progress); },
                [&](const CImageTile1& p) { return SaveBmpTiles1(p, path, dpi, progress); });
        if (kind == EKind::kTiff)
            return SaveLayer(
                window, *document, *layer,
                [&](const CImageTile32& p) { return SaveTiffTiles24(p, dpi, path, progress); },
                [&](const CImageTile8& p) { return SaveTiffTiles8(p, dpi, path, progress); },
                [&](const CImageTile1& p) { return SaveTiffTiles1(p, dpi, path, progress); });
        if (kind == EKind::kPng && layer->kind != CMangaLayer::kKind32)
            return SaveLayer(
                window, *document, *layer, [](const CImageTile32&) { return false; },
                [&](const CImageTile8& p) { return SavePngTiles8(path, p, progress); },
                [&](const CImageTile1& p) { return SavePngTiles1(path, p, progress); });
    }

    // Everything else is the flattened page.
    const TFlatOptions options = FlatOptions(window, *document, kind);
    if (!FlatteningAgreed(window, *document)) return EImageSave::kCancelled;
    switch (kind) {
        case EKind::kBmp:
            return SaveFlatTiles(window, options, [&](const CImageTile32& p, bool) {
                return SaveBmpTiles24(p, path, dpi, progress);
            });
        case EKind::kTiff:
            return SaveFlatTiles(window, options, [&](const CImageTile32& p, bool) {
                return SaveTiffTiles24(p, dpi, path, progress);
            });
        case EKind::kPng:
            return SaveFlatTiles(window, options, [&](const CImageTile32& p, bool keepAlpha) {
                return keepAlpha ? SavePngTiles32(path, p, progress) : SavePngTiles24(path, p, progress);
            });
        default:
            return SaveFlatImage(window, options, path, kind);
    }
}

}  // namespace tavu
