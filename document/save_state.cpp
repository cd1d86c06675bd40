/*
 * Keeps the unsaved state in two places, the document's mark and the history's saved step; either
 * alone means unsaved changes.
 */
#include "document/save_state.h"

#include "document/manga_engine.h"
#include "document/manga_undo.h"

namespace tavu {

bool DocumentDiffersFromSaved(const CMangaEngine& document, const CMangaUndo& history) {
    return document.modified || history.DiffersFromSaved();
}

void MarkDocumentSaved(CMangaEngine* document, CMangaUndo* history) {
    document->modified = false;
    history->MarkSaved();
}

}  // namespace tavu
