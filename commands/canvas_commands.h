// Commands of the Edit menu that change the document as a whole: resolution, canvas size, trimming
// to the selection, combining all layers, deleting the draft layers, and the rasterizing that the
// combine command and the raster outputs of the File menu share. The menu forms take no arguments
// and work on the active document window of the installed command host; the Apply forms are the
// steps after their dialogs, for a given window.
#pragma once

#include <cstdint>
#include <functional>

#include "image/image_tile.h"

namespace tavu {

class CCommandHost;
class CGrowthCourse;
class CMangaEngine;
class CMangaEvent;

// Menu commands (Edit menu of the main window).
void CmdChangeResolution();
void CmdResizeCanvas();
void CmdTrimming();
void CmdCombineLayers();
void CmdDeleteDraftLayers();
// At least one draft layer and at least one other layer; false without a document.
bool CanDeleteDraftLayers();
bool CanDeleteDraftLayers(const CMangaEngine* document);

// Shows the rasterize options and flattens the active document into the image of the chosen depth
// (both must be empty): 32 or 8, or -1 without a document or when the user cancelled. *dpi takes
// the document's resolution whenever there is a document.
int32_t RasterizeDocument(CImageTile32* image32, CImageTile8* image8, int32_t* dpi);
// The same, the flattening weighed first together with what the caller then makes of the picture
// (`after` goes on with the course from the picture of the depth and size made; the picture is given
// up at its end); -1 with the memory message when the program cannot hold that.
using TRasterUse = std::function<void(int32_t depth, int64_t width, int64_t height, CGrowthCourse* course)>;
int32_t RasterizeDocument(CImageTile32* image32, CImageTile8* image8, int32_t* dpi, const TRasterUse& after);
// The flattening behind it: depthItem 0 gives 32 bits, 1 gives 8 bits. With a selection the result
// is the selection's pixel bounds, faded outside the selection; else the whole canvas.
int32_t RasterizeWithOptions(CMangaEngine* document, int32_t depthItem, bool monoColors, bool ignoreHalftone,
                             CImageTile32* image32, CImageTile8* image8);

// The view, window and panels after a structural change of the document.
void RefreshAfterDocumentChange(CCommandHost& host, CMangaEvent& controller, bool center);

// The steps after the dialogs. Sizes are the dialogs' pixel values, rounded and clamped here; an
// enlargement (a larger area) is confirmed with the user first.
void ApplyResolution(CCommandHost& host, CMangaEvent& controller, double width, double height, int32_t dpi);
void ApplyCanvasSize(CCommandHost& host, CMangaEvent& controller, double width, double height, int32_t anchor);
void TrimDocument(CCommandHost& host, CMangaEvent& controller);
// Replaces every layer by the rasterized picture of the given depth (32 or 8).
void CombineLayers(CCommandHost& host, CMangaEvent& controller, int32_t depth, const CImageTile32& image32,
                   const CImageTile8& image8);
void DeleteDraftLayers(CCommandHost& host, CMangaEvent& controller);

}  // namespace tavu
