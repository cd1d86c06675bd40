/*
 * Builds a new document in dependent steps: the canvas with its first layer, the dpi, one vector
 * layer shared by the background rectangle and the comic guide, then the reordering. Only a
 * failure of the first step returns false; a later layer or object that cannot be made is skipped.
 */
#include "formats/native/new_document.h"

#include "document/manga_engine.h"
#include "support/language_text.h"
#include "support/message_catalogue.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgBackground = 31;

// The comic guide is named after its preset, in the interface language of the moment it is made.
const TLanguageText kPresetNames[kComicPresetCount] = {{u8"投稿用", u8"Contest"},
                                                       {u8"同人誌用", u8"Doujinshi"},
                                                       {u8"投稿用 (見開き)", u8"Contest (Spread)"},
                                                       {u8"同人誌用 (見開き)", u8"Doujinshi (Spread)"}};

// Inserting at Count() appends, so the comic page comes after the background rectangle in the
// layer's list.
CMangaVector* AddSelectedObject(CMangaEngine* document, CMangaLayer* layer) {
    return document->InsertVectorObject(layer, layer->objects.Count());
}

}  // namespace

bool NewDocumentWithSettings(CMangaEngine* document, int32_t width, int32_t height, int32_t dpi, int32_t kind,
                             bool background, uint32_t colour, int32_t preset) {
    int32_t index = 0;
    if (kind == 3) {
        // NewDocument is handed only kinds 0 to 2 here, so a vector first layer is added to a bare
        // canvas instead.
        if (!document->InitCanvas(width, height) || !document->AddVectorLayer(&index)) return false;
    } else if (!document->NewDocument(width, height, uint8_t(kind >= 0 && kind <= 2 ? kind : 0))) {
        return false;
    }
    document->SetDpi(dpi);
    CMangaLayer* backLayer = nullptr;
    if (background) {
        backLayer = document->AddVectorLayer(&index);
        if (backLayer) {
            backLayer->prop.name = GetMessageText(kMsgBackground);
            if (CMangaVector* v = AddSelectedObject(document, backLayer)) {
                v->prop.name = GetMessageText(kMsgBackground);
                v->SetRect(0, 0, document->width, document->height);
                v->prop.color = colour;
                v->ResetThumbnail();
                v->UpdateThumbnail();
            }
        }
    }
    if (preset >= 0 && preset < kComicPresetCount) {
        // The guide needs a vector layer even when no background was asked for; an existing one is
        // reused.
        if (!backLayer) {
            backLayer = document->AddVectorLayer(&index);
            if (backLayer) backLayer->prop.name = GetMessageText(kMsgBackground);
        }
        if (backLayer) {
            if (CMangaVector* v = AddSelectedObject(document, backLayer)) {
                v->InitComicPage(InLanguage(kPresetNames[preset]));
                TComicPageProp& page = v->prop.comicPage;
                // Parity picks the size and the upper half the spread: preset 3 takes the
                // doujinshi size and open = true.
                if (preset == 0 || preset == 2) page.SetSubmissionSize();
                else page.SetDoujinshiSize();
                page.open = preset >= 2;
                page.openOffset = 0;
                v->ResetThumbnail();
                v->UpdateThumbnail();
            }
        }
    }
    if (backLayer) backLayer->UpdatePreviews();
    // Relies on the added layer being active at index 1: [first, vector] becomes [vector, first],
    // so index 1 is then the first layer. A lone layer needs no move.
    if (document->GetLayerCount() >= 2) {
        document->layers.MoveItem(0, document->GetActiveLayerIndex());
        document->SetActiveLayer(1);
    }
    return true;
}

}  // namespace tavu
