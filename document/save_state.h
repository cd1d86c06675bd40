// Whether a document differs from what was last saved: the question asked when its window closes,
// and the bookkeeping of a successful save.
//
// A document differs from its saved state when its modified mark is set (every change
// notification sets it; undo and redo set it to what the history says) or when the history's
// current step is not the one it was saved at. Save, undo and new edits in any order never make
// a changed document look saved: undoing back to the saved step clears the mark, an edit made
// after undoing past it can never match it again.
#pragma once

namespace tavu {

class CMangaEngine;
class CMangaUndo;

// True when closing the window must ask whether to save.
bool DocumentDiffersFromSaved(const CMangaEngine& document, const CMangaUndo& history);

// After the document was written: the modified mark cleared and the history's current step noted
// as the saved one (which also sets its net count of unsaved steps to 0).
void MarkDocumentSaved(CMangaEngine* document, CMangaUndo* history);

}  // namespace tavu
