#include "formats/native/picture_open.h"

#include <memory>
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
bool Show(COpenHost* host, const std::string& path, bool recent, int32_t dpi, Fill fill) {
    std::unique_ptr<CMangaEngine> document = host->MakeDocument();
    if (!document || !fill(*document)) return false;
    document->SetDpi(dpi > 0 ? dpi : kDefaultDpi);
    return host->ShowDocument(std::move(document), path, recent);
}

// A new document whose one layer is the grid a reader filled through the build, in a new window
// named by the path; the layer's levels and histograms were made as the rows came.
bool ShowBuilt(COpenHost* host, const std::string& path, bool recent, int32_t dpi, CLayerBandBuild& build) {
    return Show(host, path, recent, dpi, [&](CMangaEngine& d) { return build.MakeDocument(&d); });
}

bool OpenTiff(COpenHost* host, const std::string& path, bool recent) {
    CImageTile32 plane32;
    CImageTile8 plane8;
    CImageTile1 plane1;
    CLayerBandBuild build32(&plane32), build8(&plane8), build1(&plane1);
    int32_t dpi = kDefaultDpi, depth = 0;
    {
        CReading reading(host);
        // Only the plane of the file's depth is sized and filled.
        auto filled = [&]() -> CLayerBandBuild& {
            return plane32.tilesDown ? build32 : plane8.tilesDown ? build8 : build1;
        };
        const TTileRowDone done(
            [&](int32_t row) { filled().TileRowDone(row); },
            [&](int32_t y, const void* row, const void* above) { filled().RowStored(y, row, above); });
        if (!ReadTiff(&plane32, &plane8, &plane1, &dpi, &depth, path, GetProgramProgress(), done)) return false;
    }
    return ShowBuilt(host, path, recent, dpi, depth == 24 ? build32 : depth == 8 ? build8 : build1);
}

bool OpenJpeg(COpenHost* host, const std::string& path, bool recent) {
    CImageTile32 plane;
    CLayerBandBuild build(&plane);
    {
        CReading reading(host);
        if (!build.Read([&] { return ReadJpegTiles32(path, &plane, build.Callback()); })) return false;
    }
    return ShowBuilt(host, path, recent, kDefaultDpi, build);
}

bool OpenBmp(COpenHost* host, const std::string& path, bool recent) {
    int32_t bits = 0;
    bool compressed = false, colour = false;
    if (!ProbeBmpFile(path, &bits, &compressed, &colour)) return false;
    CImageTile32 plane32;
    CImageTile8 plane8;
    CImageTile1 plane1;
    int32_t dpi = 0;
    bool read = false;
    {
        CReading reading(host);
        const TProgressCallback progress = GetProgramProgress();
        if (bits == 24) read = ReadBmpTiles24(&plane32, path, &dpi, progress);
        else if (bits == 8 && colour) read = ReadBmpTiles8Colour(&plane32, path, &dpi, progress);
        else if (bits == 8) read = ReadBmpTiles8Grey(&plane8, path, &dpi, progress);
        else if (bits == 1) read = ReadBmpTiles1(&plane1, path, &dpi, progress);
    }
    if (!read) return false;
    return Show(host, path, recent, dpi, [&](CMangaEngine& d) {
        return bits == 8 && !colour ? d.NewFromTiles8(std::move(plane8))
               : bits == 1          ? d.NewFromTiles1(std::move(plane1))
                                    : d.NewFromTiles32(std::move(plane32));
    });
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
    {
        CReading reading(host);
        const auto readGrey = [&] {
            return ReadPngTiles8(*decoder, &plane8, GetProgramProgress(), build8.Callback());
        };
        const auto readColour = [&] {
            return ReadPngTiles32(*decoder, &plane32, GetProgramProgress(), build32.Callback());
        };
        const bool read = grey ? build8.Read(readGrey) : build32.Read(readColour);
        if (!read) return false;
    }
    decoder.reset();
    return ShowBuilt(host, path, recent, kDefaultDpi, grey ? build8 : build32);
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
