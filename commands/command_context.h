// What every editing command reaches through the input controller: the document of its view, the
// active layer and selection, and the small rules they share.
#pragma once

#include <cstdint>
#include <string>

#include "document/document_busy.h"
#include "document/manga_engine.h"
#include "input/manga_event.h"
#include "view/manga_view.h"

namespace tavu {

inline CMangaEngine* DocumentOf(const CMangaEvent& controller) {
    return controller.view ? controller.view->document : nullptr;
}

// A layer commands may paint into or add to: present, shown and not locked.
inline bool IsLayerEditable(const CMangaLayer* layer) {
    return layer && layer->prop.visible && !layer->prop.locked;
}

// Holds the program's busy flag for a command's run and clears it on every exit.
class CBusyScope {
public:
    CBusyScope() { SetDocumentBusy(true); }
    ~CBusyScope() { SetDocumentBusy(false); }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;
};

// The default name of an object added by a drawing command: the kind's message in the interface
// language, a space and the layer's running count, which is raised first.
std::string NextObjectName(CMangaLayer* layer, uint8_t messageId);

// A new object at the layer's insert position, its insertion recorded under the caption and named
// by NextObjectName; null (nothing recorded) when the layer holds no more objects.
CMangaVector* AddDrawnObject(CMangaEvent& controller, CMangaLayer* layer, const std::string& caption,
                             uint8_t messageId);

// Paints the colour through a canvas-sized coverage mask into the active raster layer (of any
// depth), limited by the active selection, records the pixels under the caption and notifies the
// change.
void PaintMaskIntoActiveLayer(CMangaEvent& controller, CImageTile8* mask, uint32_t colour, const std::string& caption);

}  // namespace tavu
