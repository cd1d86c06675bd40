// Export rendering of the document window: the options asked of the user, the whole document
// flattened into one image or one tile grid, and the active layer copied into a canvas-sized grid.
#include <string>

#include "document/composite_options.h"
#include "document/manga_engine.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "document_window/mdi_child_texts.h"
#include "formats/images/form_export.h"
#include "image/image32.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// Two jobs share this code: flattening the whole document for export, and copying one layer's
// tiles into a grid of the document's size. The render methods first let AskExportOptions settle
// size, alpha and quality, then size the caller's target, composite into it under the program's
// progress display and return false when the user cancels or the target cannot be sized. The layer
// copies ask nothing and go through CopyTiles, which empties the target, skips absent source tiles
// and shifts the rest by whole tiles.
template <class Grid>
void CopyTiles(Grid& target, int32_t ox, int32_t oy, const Grid& source) {
    target.DeleteTiles();
    for (int32_t i = 0; i < source.tilesDown; ++i) {
        for (int32_t j = 0; j < source.tilesAcross; ++j) {
            const auto* tile = source.GetTile(j, i);
            if (!tile) continue;
            // Offsets are in pixels and tiles are 128 wide, so an offset of 256, 128 puts source
            // tile 0, 0 at tile 2, 1 of the target.
            auto* dest = target.GetOrCreateTile(ox / 128 + j, oy / 128 + i);
            if (dest) dest->Copy(*tile);
        }
    }
}

}  // namespace

void CopyLayerTiles32(CImageTile32& target, int32_t ox, int32_t oy, const CImageTile32& source) {
    CopyTiles(target, ox, oy, source);
}
void CopyLayerTiles8(CImageTile8& target, int32_t ox, int32_t oy, const CImageTile8& source) {
    CopyTiles(target, ox, oy, source);
}
void CopyLayerTiles1(CImageTile1& target, int32_t ox, int32_t oy, const CImageTile1& source) {
    CopyTiles(target, ox, oy, source);
}

// Returns false only when the user cancels the dialog. Width and height are pure outputs;
// keepAlpha and quality carry the starting values in and the choices out. A quality of 0 on entry
// means the format has no quality setting, which greys the JPEG controls.
bool TMDIChild::AskExportOptions(int32_t& width, int32_t& height, bool alphaAvailable, bool& keepAlpha,
                                 int32_t& quality) {
    width = document ? document->width : 1;
    height = document ? document->height : 1;
    ClampCanvasSize(width, height);
    TFormExport* form = FormExport;
    if (!form) return true;
    form->CheckBoxAlpha->SetChecked(keepAlpha);
    form->CheckBoxAlpha->SetEnabled(alphaAvailable);
    const bool jpeg = quality != 0;
    form->LabelJpeg->SetEnabled(jpeg);
    form->LabelJpegValue->SetEnabled(jpeg);
    form->TrackBarJpeg->SetEnabled(jpeg);
    if (jpeg) {
        form->TrackBarJpeg->SetPosition(quality);
        // Called directly so that the handler runs for the value just set, whatever the track bar
        // does by itself.
        form->TrackBarJpegChange(form->TrackBarJpeg);
        form->UpdateSizeText();
    }
    // With neither alpha nor quality to choose, the dialog is skipped and the caller's values stay
    // as they were.
    if (!alphaAvailable && !jpeg) return true;
    if (form->ShowModal() != platform::mrOk) return false;
    keepAlpha = form->CheckBoxAlpha->Checked();
    quality = form->TrackBarJpeg->Position();
    return true;
}

// Falls back to 80 when the host supplies no place to remember the quality.
int32_t TMDIChild::GetJpegQuality() {
    const int32_t* remembered = DocumentWindowHost().jpegQuality;
    return remembered ? *remembered : 80;
}

void TMDIChild::SetJpegQuality(int32_t quality) {
    if (int32_t* remembered = DocumentWindowHost().jpegQuality) *remembered = quality;
}

bool TMDIChild::RenderToImage32(CImage32& image, bool alphaAvailable, bool& keepAlpha, int32_t& quality) {
    int32_t w = 0, h = 0;
    if (!AskExportOptions(w, h, alphaAvailable, keepAlpha, quality)) return false;
    const int32_t cursor = BeginWaitCursor();
    if (!document || !image.Resize(w, h)) {
        // Widened before multiplying: 30000 by 30000 pixels at 4 bytes is 3,600,000,000, beyond 32
        // bits, and is reported as 3433 MB.
        const int64_t mb = int64_t(w) * int64_t(h) * 4 / 1024 / 1024;
        ShowMessageBox(this, InLanguage(kRasterizeNoMemory) + "\n\n" + std::to_string(mb) + " MB",
                       kMessageIconWarning, kMessageButtonsOk);
        RestoreCursor(cursor);
        return false;
    }
    // The qualifier is needed because the window's own ProgressBegin would otherwise hide the free
    // function.
    tavu::ProgressBegin(false);
    TCompositeOptions options;
    // Background 0 replaces the default one only when alpha is kept.
    if (keepAlpha) options.background = 0;
    document->CompositeToImage(&image, options, GetProgramProgress());
    tavu::ProgressEnd();
    RestoreCursor(cursor);
    return true;
}

bool TMDIChild::RenderToTiles32(CImageTile32& grid, bool alphaAvailable, bool& keepAlpha, int32_t& quality) {
    int32_t w = 0, h = 0;
    if (!AskExportOptions(w, h, alphaAvailable, keepAlpha, quality)) return false;
    if (!document) return false;
    if (!grid.Resize(w, h)) {
        const int64_t mb = int64_t(w) * int64_t(h) * 4 / 1024 / 1024;
        ShowMessageBox(this, InLanguage(kRasterizeNoMemory) + "\n\n" + std::to_string(mb) + " MB",
                       kMessageIconWarning, kMessageButtonsOk);
        return false;
    }
    tavu::ProgressBegin(false);
    TCompositeOptions options;
    if (keepAlpha) options.background = 0;
    // The row range 0 to height covers the whole document in a single call.
    document->FlattenToTiles32(&grid, options, 0, document->height, GetProgramProgress());
    tavu::ProgressEnd();
    return true;
}

// Without an active layer the grid is still resized to the document, but no tiles are copied.
void TMDIChild::CopyActiveLayer32(CImageTile32& grid) {
    if (!document) return;
    grid.Resize(document->width, document->height);
    if (CMangaLayer* layer = document->GetActiveLayer()) {
        CopyLayerTiles32(grid, layer->prop.ofsx, layer->prop.ofsy, layer->tiles32);
    }
}

void TMDIChild::CopyActiveLayer8(CImageTile8& grid) {
    if (!document) return;
    grid.Resize(document->width, document->height);
    if (CMangaLayer* layer = document->GetActiveLayer()) {
        CopyLayerTiles8(grid, layer->prop.ofsx, layer->prop.ofsy, layer->tiles8);
    }
}

void TMDIChild::CopyActiveLayer1(CImageTile1& grid) {
    if (!document) return;
    grid.Resize(document->width, document->height);
    if (CMangaLayer* layer = document->GetActiveLayer()) {
        CopyLayerTiles1(grid, layer->prop.ofsx, layer->prop.ofsy, layer->tiles1);
    }
}

}  // namespace tavu
