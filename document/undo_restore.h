// Applying one record to the document: the undo record when a step is undone, its redo record
// when it is redone. Each kind restores what it saved, refreshes what depends on it, asks the view
// to redraw and adds its event flags.
#pragma once

#include <cstdint>

#include "document/undo_data.h"
#include "platform/forms_types.h"

namespace tavu {

class CDocumentView;
class CMangaEngine;

// width and height: the canvas size before the step, to centre the view when a whole-document
// record changed it. False, with the document unchanged, when the record names a layer, object or
// selection the document does not have, a layer of another depth, or holds damaged packed data.
bool RestoreUndoRecord(TUndoData* record, bool undo, platform::HWND window, CMangaEngine* document,
                       CDocumentView* view, int32_t width, int32_t height, int32_t* flags);

}  // namespace tavu
