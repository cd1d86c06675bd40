// Paste: the clipboard's bitmap becomes a new raster layer of its own depth above the active layer,
// or an image object of the active vector layer. A picture copied from the same document goes back
// where it was copied from; any other goes to the top-left corner.
#include <algorithm>

#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "commands/command_texts.h"
#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "image/blt_info.h"
#include "image/tile_blit.h"
#include "input/vector_notify.h"
#include "platform/clipboard.h"
#include "platform/forms_form.h"
#include "support/manga_system.h"
#include "support/message_box.h"
#include "support/message_catalogue.h"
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
    ShowMessageBox(nullptr, InLanguage(kLayerLimitReached), kMessageIconWarning, kMessageButtonsOk);
}

void ShowObjectLimit() {
    ShowMessageBox(nullptr, InLanguage(kObjectLimitReached), kMessageIconWarning, kMessageButtonsOk);
}

// The steps shared by the three depths. addLayer makes the new layer; place sizes its grid and
// copies the picture to (x, y); setImage gives an object the picture.
template <class AddLayer, class Place, class SetImage>
uint32_t PasteInto(CMangaEvent& controller, int32_t pictureW, int32_t pictureH, const std::string& caption,
                   AddLayer addLayer, Place place, SetImage setImage) {
    CMangaEngine* doc = DocumentOf(controller);
    CMangaLayer* layer = doc ? doc->GetActiveLayer() : nullptr;
    if (!layer) return 0;
    CWaitCursorScope wait;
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
        if (controller.undo) controller.undo->PushVectorObjectInsert(index, j, caption);
        setImage(object);
        object->prop.name = GetMessageText(72);
        object->SetPosition(x, y);
        object->prop.dpi = doc->GetDpi();
        NotifyVectorLayerChanged(&controller, layer, object);
        return 0;
    }
    int32_t newIndex = 0;
    CMangaLayer* added = addLayer(doc, &newIndex);
    // At the layer limit nothing is made, and no step that would take away another layer.
    if (!added) {
        ShowLayerLimit();
        return 0;
    }
    if (controller.undo) controller.undo->PushLayerInsert(newIndex, caption);
    place(added, x, y, std::max(pictureW + x, doc->width), std::max(pictureH + y, doc->height));
    doc->ResizeWorkGridsAndLevels(added);
    NotifyLayerChanged(doc, added);
    return 0;
}

}  // namespace

uint32_t CMangaEvent::PasteImage32(const CImage32& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption,
        [](CMangaEngine* d, int32_t* i) { return d->AddLayer32(i); },
        [&](CMangaLayer* l, int32_t x, int32_t y, int32_t w, int32_t h) {
            l->tiles32.Resize(w, h);
            TBltInfo32 copy;
            copy.mode = 0;
            BltImage32ToTile32(copy, &l->tiles32, x, y, &picture);
        },
        [&](CMangaVector* o) { o->SetImage32(picture, 11); });
}

uint32_t CMangaEvent::PasteImage8(const CImage8& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption,
        [](CMangaEngine* d, int32_t* i) { return d->AddLayer8(i); },
        [&](CMangaLayer* l, int32_t x, int32_t y, int32_t w, int32_t h) {
            l->tiles8.Resize(w, h);
            TBltInfo8 copy;
            copy.mode = 0;
            BltImage8ToTile8(copy, &l->tiles8, x, y, &picture);
        },
        [&](CMangaVector* o) { o->SetImage8(picture, 11); });
}

uint32_t CMangaEvent::PasteImage1(const CImage1& picture, const std::string& caption) {
    return PasteInto(
        *this, picture.width, picture.height, caption,
        [](CMangaEngine* d, int32_t* i) { return d->AddLayer1(i); },
        [&](CMangaLayer* l, int32_t x, int32_t y, int32_t w, int32_t h) {
            l->tiles1.Resize(w, h);
            TBltInfo8 copy;
            copy.mode = 0;
            BltImage1ToTile1(copy, &l->tiles1, x, y, &picture);
        },
        [&](CMangaVector* o) { o->SetImage1(picture, 11); });
}

uint32_t CMangaEvent::CmdPaste(platform::HWND window) {
    platform::OpenClipboard();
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
    platform::CloseClipboard();
    return result;
}

}  // namespace tavu
