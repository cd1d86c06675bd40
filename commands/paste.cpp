// Paste: the clipboard's bitmap becomes a new raster layer of its own depth above the active layer,
// or an image object of the active vector layer. A picture copied from the same document goes back
// where it was copied from; any other goes to the top-left corner.
#include <algorithm>

#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "commands/command_texts.h"
#include "document/document_growth.h"
#include "document/event_flags.h"
#include "document/layer_memory.h"
#include "document/manga_undo.h"
#include "formats/images/picture_failure.h"
#include "image/blt_info.h"
#include "image/picture_size_note.h"
#include "image/tile_blit.h"
#include "input/vector_notify.h"
#include "platform/clipboard.h"
#include "platform/forms_form.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "vector/manga_vector.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr uint32_t kPastedFlags =
    kEventCanvasRedraw | kEventNaviLayout | kEventObjectLayout | kEventLayerLayout;

platform::TForm* OwnerOf(platform::HWND window) {
    return dynamic_cast<platform::TForm*>(window);
}

void PastePosition(CMangaEngine* doc, int32_t* x, int32_t* y) {
    *x = *y = 0;
    if (doc->system) doc->system->GetPasteOrigin(x, y, doc);
}

void ShowLayerLimit() {
    ShowMessageBox(nullptr, InLanguage(kLayerLimitReached), kMessageIconWarning, kMessageButtonsOk);
}

void ShowObjectLimit() {
    ShowMessageBox(nullptr, InLanguage(kObjectLimitReached), kMessageIconWarning, kMessageButtonsOk);
}

// The kind of layer a picture of the bits per pixel (32, 8 or 1) makes.
uint8_t KindOfBits(int bits) {
    return bits == 32 ? CMangaLayer::kKind32 : bits == 8 ? CMangaLayer::kKind8 : CMangaLayer::kKind1;
}

// What a paste of a picture of w x h at the bits per pixel, at (x, y), makes of it in the document:
// an image object of its active vector layer, or a new layer holding the tiles the picture touches,
// with their levels, in a grid of the picture's size or the canvas's, whichever is larger. In the
// order the paste goes: the picture's tiles are made aside; the new layer becomes the active one,
// which gives back the document's copy of the old active layer and counts that layer's histograms
// again when it changed; then the layer's levels and the copy of the new layer are made. The new
// layer's histograms are not the paste's: the main window's timer counts them once the layer has
// been left alone for a while, and drops its tick when memory runs out.
void PastedCourse(const CMangaEngine& doc, const CMangaLayer& layer, int bits, int64_t w, int64_t h, int32_t x,
                  int32_t y, CGrowthCourse* course) {
    if (layer.IsVector()) {
        course->Take(PictureObjectUse(bits, w, h));
        return;
    }
    const uint8_t kind = KindOfBits(bits);
    const int64_t gridWidth = std::max<int64_t>(w + x, doc.width);
    const int64_t gridHeight = std::max<int64_t>(h + y, doc.height);
    const int64_t across = ((x + w - 1) >> 7) - (x >> 7) + 1;
    const int64_t down = ((y + h - 1) >> 7) - (y >> 7) + 1;
    const TMemoryUse tiles = TileGridUse(bits, gridWidth, gridHeight, across * down, false);
    course->Take(tiles);
    ActiveLayerChanges(doc, TMemoryUse{}, course);
    course->Take(RasterLayerUse(kind, gridWidth, gridHeight, across * down) - tiles);
    course->Take(ActiveLayerCopyUse(kind, gridWidth, gridHeight, across * down));
}

// Weighs the paste of the clipboard's picture of w x h at the bits per pixel from its header, before
// anything of it is decoded or the user is asked about it: the picture decoded beside the clipboard's
// data read for it (`readBytes`, already held), the data given up, then what the paste makes of the
// picture, the picture given up at the end. Tells the user when it refuses.
bool AllowPaste(CMangaEngine* doc, int bits, int64_t w, int64_t h, int64_t readBytes) {
    CGrowthCourse course;
    ClipboardPictureCourse(bits, w, h, readBytes, &course);
    if (const CMangaLayer* layer = doc->GetActiveLayer()) {
        int32_t x, y;
        PastePosition(doc, &x, &y);
        PastedCourse(*doc, *layer, bits, w, h, x, y, &course);
    }
    course.Give(ClipboardPictureDecodedBytes(bits, w, h));
    return AllowDocumentGrowth(*doc, course);
}

// What differs between the three depths: the layer adder, the layer's grid, the blit of the
// picture into a grid and the object's picture setter.
template <class TGrid, class TPicture, class TInfo>
struct TPasteDepth {
    CMangaLayer* (CMangaEngine::*addLayer)(int32_t*);
    TGrid CMangaLayer::*grid;
    bool (*blit)(const TInfo&, TGrid*, int32_t, int32_t, const TPicture*);
    bool (CMangaVector::*setImage)(const TPicture&, int8_t);
};

// The picture becomes a new layer above the active one, in a grid of the picture's size or the
// canvas's, whichever is larger, at the paste position; or an image object of the active vector
// layer. The new layer or object is made whole before its step is recorded, and taken out again
// when memory runs out on the way: a paste changes the document completely or not at all.
template <class TGrid, class TPicture, class TInfo>
uint32_t PasteInto(CMangaEvent& controller, const TPicture& picture, const std::string& caption,
                   const TPasteDepth<TGrid, TPicture, TInfo>& depth) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return 0;
    CWaitCursorScope wait;
    const CPictureSizeNote note(picture.width, picture.height);
    const int32_t index = doc->GetActiveLayerIndex();
    int32_t x, y;
    PastePosition(doc, &x, &y);
    CGrowthCourse course;
    PastedCourse(*doc, *layer, TGrid::kBitsPerPixel, picture.width, picture.height, x, y, &course);
    if (!AllowDocumentGrowth(*doc, course)) return 0;
    if (layer->IsVector()) {
        const int32_t j = layer->GetObjectInsertIndex();
        CMangaVector* object = doc->InsertVectorObject(layer, j);
        if (!object) {
            ShowObjectLimit();
            return 0;
        }
        try {
            (object->*depth.setImage)(picture, 11);
            object->prop.name = GetMessageText(72);
            object->SetPosition(x, y);
            object->prop.dpi = doc->GetDpi();
            if (controller.undo) controller.undo->PushVectorObjectInsert(index, j, caption);
        } catch (...) {
            layer->objects.Delete(layer->objects.GetCurrentIndex());
            layer->objects.NormalizeSelection();
            throw;
        }
        NotifyVectorLayerChanged(&controller, layer, object);
        return 0;
    }
    const int64_t gridWidth = std::max(picture.width + x, doc->width);
    const int64_t gridHeight = std::max(picture.height + y, doc->height);
    TGrid pixels;
    pixels.Resize(int32_t(gridWidth), int32_t(gridHeight));
    TInfo copy;
    copy.mode = 0;
    depth.blit(copy, &pixels, x, y, &picture);
    int32_t newIndex = 0;
    CMangaLayer* added = (doc->*depth.addLayer)(&newIndex);
    // At the layer limit nothing is made, and no step that would take away another layer.
    if (!added) {
        ShowLayerLimit();
        return 0;
    }
    try {
        (added->*depth.grid).Swap(pixels);
        doc->ResizeWorkGridsAndLevels(added);
        NotifyLayerChanged(doc, added);
        if (controller.undo) controller.undo->PushLayerInsert(newIndex, caption);
    } catch (...) {
        doc->DeleteLayer(newIndex);
        doc->SetActiveLayer(index);
        throw;
    }
    return 0;
}

}  // namespace

uint32_t CMangaEvent::PasteImage32(const CImage32& picture, const std::string& caption) {
    return PasteInto(*this, picture, caption,
                     TPasteDepth<CImageTile32, CImage32, TBltInfo32>{&CMangaEngine::AddLayer32, &CMangaLayer::tiles32,
                                                                     &BltImage32ToTile32, &CMangaVector::SetImage32});
}

uint32_t CMangaEvent::PasteImage8(const CImage8& picture, const std::string& caption) {
    return PasteInto(*this, picture, caption,
                     TPasteDepth<CImageTile8, CImage8, TBltInfo8>{&CMangaEngine::AddLayer8, &CMangaLayer::tiles8,
                                                                  &BltImage8ToTile8, &CMangaVector::SetImage8});
}

uint32_t CMangaEvent::PasteImage1(const CImage1& picture, const std::string& caption) {
    return PasteInto(*this, picture, caption,
                     TPasteDepth<CImageTile1, CImage1, TBltInfo8>{&CMangaEngine::AddLayer1, &CMangaLayer::tiles1,
                                                                  &BltImage1ToTile1, &CMangaVector::SetImage1});
}

uint32_t CMangaEvent::CmdPaste(platform::HWND window) {
    CClipboardBracket clipboard;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;
    uint32_t result = 0;
    // The reason a refusal shows is this paste's own.
    TakePictureFailure();
    CMangaEngine* doc = DocumentOf(*this);
    bool refused = false;
    const auto weighed = [&](int32_t w, int32_t h, int32_t bits, int64_t readBytes) {
        refused = doc && !AllowPaste(doc, bits, w, h, readBytes);
        return !refused;
    };
    if (!ReadDibFromClipboard(&image32, &image8, &image1, &depth, weighed)) {
        if (!refused)
            ShowMessageBox(OwnerOf(window), TakeClipboardPictureRefusal(), kMessageIconWarning, kMessageButtonsOk);
    } else {
        if (depth == 32) {
            // Another program's fourth byte is seldom alpha: keep it only when the user says so.
            if (!IsOwnImageOnClipboard() &&
                ShowMessageBox(OwnerOf(window), GetMessageText(5), kMessageIconInformation, kMessageButtonsYesNo) !=
                    kMessageAnswerYes)
                image32.PixelOp(1, 0xff000000);
            PasteImage32(image32, "Paste (32bpp)");
        } else if (depth == 8) {
            PasteImage8(image8, "Paste (8bpp)");
        } else {
            PasteImage1(image1, "Paste (1bpp)");
        }
        result = kPastedFlags;
    }
    return result;
}

}  // namespace tavu
