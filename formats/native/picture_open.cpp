#include "formats/native/picture_open.h"

#include <memory>
#include <mutex>
#include <utility>

#include "document/layer_band_build.h"
#include "document/manga_engine.h"
#include "formats/images/bmp_tiles.h"
#include "formats/images/form_open_radiance.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/load_image_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/radiance_hdr.h"
#include "formats/images/tiff_file.h"
#include "image/image_f4.h"
#include "image/picture_limits.h"
#include "image/picture_size_note.h"
#include "image/progress.h"
#include "support/bmp_file.h"
#include "support/memory_budget.h"

namespace tavu {

namespace {

constexpr int32_t kDefaultDpi = 600;

bool IsPictureExtension(const std::string& ext) {
    for (const char* e : {".bmp", ".jpg", ".jpeg", ".png", ".tga", ".tif", ".tiff", ".hdr"})
        if (ext == e) return true;
    return false;
}

// A new document filled by fill, at dpi, in a new window named by the path.
template <class Fill>
bool Show(COpenHost* host, std::unique_ptr<CMangaEngine> document, const std::string& path, bool recent, int32_t dpi,
          Fill fill) {
    if (!document || !fill(*document)) return false;
    document->SetDpi(dpi > 0 ? dpi : kDefaultDpi);
    return host->ShowDocument(std::move(document), path, recent);
}

template <class Fill>
bool Show(COpenHost* host, const std::string& path, bool recent, int32_t dpi, Fill fill) {
    return Show(host, host->MakeDocument(), path, recent, dpi, fill);
}

// The document a picture read into a grid becomes, made before the picture is read. Its canvas is
// set once the reader has sized the grid, before the rows fill it: the reduced image of a quarter of
// the page each way that setting the canvas asks for, which nothing draws into before the window's
// navigator makes it again at its own scale, is asked for while the room is whole, not once the grid
// holds the picture (document/layer_memory.h, OpenedCanvasBytes).
class CPictureDocument {
public:
    explicit CPictureDocument(COpenHost* host) : document_(host->MakeDocument()) {}

    // The canvas of the grid's size, the first time only; from any thread.
    template <class Grid>
    void CanvasOf(const Grid& grid) {
        std::call_once(set_, [&] {
            if (document_) document_->SetCanvasSize(int32_t(grid.width), int32_t(grid.height));
        });
    }
    // The build's callback, the canvas set before the first row is handed over.
    template <class Grid>
    TTileRowDone Callback(CLayerBandBuild& build, const Grid& grid) {
        return TTileRowDone(
            [this, &build, &grid](int32_t row) {
                CanvasOf(grid);
                build.TileRowDone(row);
            },
            [this, &build, &grid](int32_t y, const void* row, const void* above) {
                CanvasOf(grid);
                build.RowStored(y, row, above);
            },
            [&build](int64_t tiles, int64_t levelTiles) { build.Expect(tiles, levelTiles); });
    }
    // A new window of the document whose one layer is the grid the reader filled through the build;
    // the layer's levels and histograms were made as the rows came.
    bool ShowBuilt(COpenHost* host, const std::string& path, bool recent, int32_t dpi, CLayerBandBuild& build) {
        return ShowFilled(host, path, recent, dpi, [&](CMangaEngine& d) { return build.MakeDocument(&d); });
    }
    // A new window of the document, filled by fill.
    template <class Fill>
    bool ShowFilled(COpenHost* host, const std::string& path, bool recent, int32_t dpi, Fill fill) {
        return tavu::Show(host, std::move(document_), path, recent, dpi, fill);
    }

private:
    std::unique_ptr<CMangaEngine> document_;
    std::once_flag set_;
};

bool OpenTiff(COpenHost* host, const std::string& path, bool recent) {
    CImageTile32 plane32;
    CImageTile8 plane8;
    CImageTile1 plane1;
    CLayerBandBuild build32(&plane32), build8(&plane8), build1(&plane1);
    CPictureDocument document(host);
    int32_t dpi = kDefaultDpi, depth = 0;
    {
        CReading reading(host);
        // Only the plane of the file's depth is sized and filled.
        auto filled = [&]() -> CLayerBandBuild& {
            if (plane32.tilesDown) document.CanvasOf(plane32);
            else if (plane8.tilesDown) document.CanvasOf(plane8);
            else document.CanvasOf(plane1);
            return plane32.tilesDown ? build32 : plane8.tilesDown ? build8 : build1;
        };
        const TTileRowDone done(
            [&](int32_t row) { filled().TileRowDone(row); },
            [&](int32_t y, const void* row, const void* above) { filled().RowStored(y, row, above); },
            // Told before a grid is sized: the grey or the bilevel one.
            [&](int64_t tiles, int64_t levelTiles) {
                build8.Expect(tiles, levelTiles);
                build1.Expect(tiles, levelTiles);
            });
        if (!ReadTiff(&plane32, &plane8, &plane1, &dpi, &depth, path, GetProgramProgress(), done)) return false;
    }
    return document.ShowBuilt(host, path, recent, dpi, depth == 24 ? build32 : depth == 8 ? build8 : build1);
}

bool OpenJpeg(COpenHost* host, const std::string& path, bool recent) {
    CImageTile32 plane;
    CLayerBandBuild build(&plane);
    CPictureDocument document(host);
    {
        CReading reading(host);
        if (!build.Read([&] { return ReadJpegTiles32(path, &plane, document.Callback(build, plane)); })) return false;
    }
    return document.ShowBuilt(host, path, recent, kDefaultDpi, build);
}

bool OpenBmp(COpenHost* host, const std::string& path, bool recent) {
    int32_t bits = 0;
    bool compressed = false, colour = false;
    if (!ProbeBmpFile(path, &bits, &compressed, &colour)) return false;
    CImageTile32 plane32;
    CImageTile8 plane8;
    CImageTile1 plane1;
    CLayerBandBuild build32(&plane32), build8(&plane8), build1(&plane1);
    CPictureDocument document(host);
    int32_t dpi = 0;
    bool read = false;
    {
        CReading reading(host);
        const TProgressCallback progress = GetProgramProgress();
        if (bits == 24) {
            read = build32.Read(
                [&] { return ReadBmpTiles24(&plane32, path, &dpi, progress, document.Callback(build32, plane32)); });
        } else if (bits == 8 && colour) {
            read = build32.Read([&] {
                return ReadBmpTiles8Colour(&plane32, path, &dpi, progress, document.Callback(build32, plane32));
            });
        } else if (bits == 8) {
            read = build8.Read(
                [&] { return ReadBmpTiles8Grey(&plane8, path, &dpi, progress, document.Callback(build8, plane8)); });
        } else if (bits == 1) {
            read = build1.Read(
                [&] { return ReadBmpTiles1(&plane1, path, &dpi, progress, document.Callback(build1, plane1)); });
        }
    }
    if (!read) return false;
    return document.ShowBuilt(host, path, recent, dpi, bits == 8 && !colour ? build8 : bits == 1 ? build1 : build32);
}

bool OpenPng(COpenHost* host, const std::string& path, bool recent) {
    // The decoder, with its file and its buffers, is closed before the window is made.
    auto decoder = std::make_unique<CPngDecoder>();
    if (!decoder->Open(path)) return false;
    const CPictureSizeNote note(decoder->width, decoder->height);
    const bool grey = decoder->depth == 8 && decoder->colourType != 3;
    CImageTile32 plane32;
    CImageTile8 plane8;
    CLayerBandBuild build32(&plane32), build8(&plane8);
    CPictureDocument document(host);
    {
        CReading reading(host);
        const auto readGrey = [&] {
            return ReadPngTiles8(*decoder, &plane8, GetProgramProgress(), document.Callback(build8, plane8));
        };
        const auto readColour = [&] {
            return ReadPngTiles32(*decoder, &plane32, GetProgramProgress(), document.Callback(build32, plane32));
        };
        const bool read = grey ? build8.Read(readGrey) : build32.Read(readColour);
        if (!read) return false;
    }
    decoder.reset();
    return document.ShowBuilt(host, path, recent, kDefaultDpi, grey ? build8 : build32);
}

EImageOpen OpenHdr(COpenHost* host, const std::string& path, bool recent) {
    CImageF4 picture;
    {
        CReading reading(host);
        if (!ReadRadianceHdr(&picture, path, GetProgramProgress())) return EImageOpen::kFailed;
    }
    const CPictureSizeNote note(picture.width, picture.height);
    double exposure = 1.0;
    if (!AskRadianceExposure(picture, &exposure)) return EImageOpen::kCancelled;
    CImage32 image(1, 1);
    {
        CReading reading(host);
        if (!image.Resize(picture.width, picture.height)) {
            SetPictureFailure("Not enough memory");
            return EImageOpen::kFailed;
        }
        picture.ToImage32(image, exposure, GetProgramProgress());
    }
    return Show(host, path, recent, kDefaultDpi, [&](CMangaEngine& d) { return d.NewFromImage32(image); })
               ? EImageOpen::kOpened
               : EImageOpen::kFailed;
}

}  // namespace

EImageOpen OpenPictureDocument(COpenHost* host, const std::string& path, const std::string& ext, bool recent) {
    if (!IsPictureExtension(ext)) return EImageOpen::kUnavailable;
    // Every reader holds a document's limit from the file's header.
    CPictureUseScope use(EPictureUse::kDocument);
    if (ext == ".hdr") return OpenHdr(host, path, recent);
    bool opened = false;
    // The loader by extension reads a JPEG file with the same decoder: a file refused here is refused.
    if (ext == ".jpg" || ext == ".jpeg")
        return PictureReadAnswer(OpenJpeg(host, path, recent)) ? EImageOpen::kOpened : EImageOpen::kFailed;
    if (ext == ".tif" || ext == ".tiff") opened = OpenTiff(host, path, recent);
    else if (ext == ".bmp") opened = OpenBmp(host, path, recent);
    else if (ext == ".png") opened = OpenPng(host, path, recent);
    if (PictureReadAnswer(opened)) return EImageOpen::kOpened;
    // Every picture the readers above did not take goes through the loader by extension. Its reason
    // stands when it also fails; the first reader's stands when the loader has none of its own. A
    // picture refused for the memory it needs is not read again: the loader's picture would need
    // more.
    const std::string firstReason = TakePictureFailure();
    if (IsNotEnoughMemoryText(firstReason)) {
        SetPictureFailure(firstReason);
        return EImageOpen::kFailed;
    }
    CImage32 image(1, 1);
    int32_t dpi = kDefaultDpi;
    bool loaded;
    {
        CReading reading(host);
        loaded = LoadImageFile(image, path, ext, &dpi);
    }
    if (PictureReadAnswer(loaded && Show(host, path, recent, dpi,
                                         [&](CMangaEngine& d) { return d.NewFromImage32(image); })))
        return EImageOpen::kOpened;
    const std::string reason = TakePictureFailure();
    SetPictureFailure(!reason.empty() ? reason : firstReason);
    return EImageOpen::kFailed;
}

}  // namespace tavu
