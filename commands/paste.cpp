// Paste: the clipboard's bitmap becomes a new raster layer of its own depth above the active layer,
// or an image object of the active vector layer. A picture copied from the same document goes back
// where it was copied from; any other goes to the top-left corner.
#include <algorithm>
#include <memory>

#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/picture_size_note.h"
#include "image/runtime_info.h"
#include "image/tile_blit.h"
#include "input/vector_notify.h"
#include "platform/clipboard.h"
#include "platform/forms_form.h"
#include "support/manga_system.h"
#include "support/message_box.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "support/wait_cursor.h"
#include "vector/manga_vector.h"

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
    const char* text = GetRuntimeInfo().language == 1
                           ? "No more layers can be added (256 at most)."
                           : reinterpret_cast<const char*>(u8"これ以上レイヤーを追加できません（最大 256 枚）。");
    ShowMessageBox(nullptr, Utf8ToSjis(text), kMessageIconWarning, kMessageButtonsOk);
}

void ShowObjectLimit() {
    const char* text = GetRuntimeInfo().language == 1
                           ? "No more objects can be added to this layer (1024 at most)."
                           : reinterpret_cast<const char*>(u8"このレイヤーにはこれ以上オブジェクトを追加できません（最大 1024 個）。");
    ShowMessageBox(nullptr, Utf8ToSjis(text), kMessageIconWarning, kMessageButtonsOk);
}

// The steps shared by the three depths. addLayer makes the new layer; build makes a grid of the
// given size holding the picture at (x, y); grid is the layer's grid of the depth; setImage gives an
// object the picture. The new layer or object is made whole before its step is recorded, and taken
// out again when memory runs out on the way: a paste changes the document completely or not at all.
template <class AddLayer, class Build, class Grid, class SetImage>
uint32_t PasteInto(CMangaEvent& controller, int32_t pictureW, int32_t pictureH, const std::string& caption,
                   AddLayer addLayer, Build build, Grid grid, SetImage setImage) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return 0;
    CWaitCursorScope wait;
    const CPictureSizeNote note(pictureW, pictureH);
    const int32_t index = doc->GetActiveLayerIndex();
    int32_t x, y;
    PastePosition(doc, &x, &y);
    if (layer->IsVector()) {
        const int32_t j = layer->GetObjectInsertIndex();
        CMangaVector* object = doc->InsertVectorObject(layer, j);
        if (!object) {
            ShowObjectLimit();
            return 0;
        }
        try {
            setImage(object);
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
    auto pixels = build(x, y, std::max(pictureW + x, doc->width), std::max(pictureH + y, doc->height));
    int32_t newIndex = 0;
    CMangaLayer* added = addLayer(doc, &newIndex);
    // At the layer limit nothing is made, and no step that would take away another layer.
    if (!added) {
        ShowLayerLimit();
        return 0;
    }
    try {
        (added->*grid).Swap(*pixels);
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

// The picture in a grid of its own, of the size the new layer takes, at (x, y).
template <class TGrid, class TPicture, class TBlit>
std::unique_ptr<TGrid> PictureGrid(const TPicture& picture, int32_t x, int32_t y, int32_t w, int32_t h, TBlit blit) {
    auto grid = std::make_unique<TGrid>();
    grid->Resize(w, h);
    blit(grid.get(), x, y, &picture);
    return grid;
}

}  // namespace

uint32_t CMangaEvent::PasteImage32(const CImage32& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption, [](CMangaEngine* d, int32_t* i) { return d->AddLayer32(i); },
        [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            return PictureGrid<CImageTile32>(picture, x, y, w, h, [](CImageTile32* g, int32_t px, int32_t py,
                                                                     const CImage32* p) {
                TBltInfo32 copy;
                copy.mode = 0;
                BltImage32ToTile32(copy, g, px, py, p);
            });
        },
        &CMangaLayer::tiles32, [&](CMangaVector* o) { o->SetImage32(picture, 11); });
}

uint32_t CMangaEvent::PasteImage8(const CImage8& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption, [](CMangaEngine* d, int32_t* i) { return d->AddLayer8(i); },
        [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            return PictureGrid<CImageTile8>(picture, x, y, w, h, [](CImageTile8* g, int32_t px, int32_t py,
                                                                   const CImage8* p) {
                TBltInfo8 copy;
                copy.mode = 0;
                BltImage8ToTile8(copy, g, px, py, p);
            });
        },
        &CMangaLayer::tiles8, [&](CMangaVector* o) { o->SetImage8(picture, 11); });
}

uint32_t CMangaEvent::PasteImage1(const CImage1& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption, [](CMangaEngine* d, int32_t* i) { return d->AddLayer1(i); },
        [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            return PictureGrid<CImageTile1>(picture, x, y, w, h, [](CImageTile1* g, int32_t px, int32_t py,
                                                                   const CImage1* p) {
                TBltInfo8 copy;
                copy.mode = 0;
                BltImage1ToTile1(copy, g, px, py, p);
            });
        },
        &CMangaLayer::tiles1, [&](CMangaVector* o) { o->SetImage1(picture, 11); });
}

uint32_t CMangaEvent::CmdPaste(platform::HWND window) {
    CClipboardBracket clipboard;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;
    uint32_t result = 0;
    if (!ReadDibFromClipboard(&image32, &image8, &image1, &depth)) {
        ShowMessageBox(OwnerOf(window), GetMessageText(2), kMessageIconWarning, kMessageButtonsOk);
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
