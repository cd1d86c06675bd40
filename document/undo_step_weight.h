// What undoing or redoing a step holds, found before the step is taken: an undo first keeps, in the
// step's redo record, the part of the document it is about to overwrite (packed as the history packs
// it), then makes the pixels its record brings back beside those they replace, which go afterwards;
// a redo does the same without a new record. A step that brings back a deleted layer or a larger
// canvas makes the document hold more than it did (document/document_growth.h weighs it).
#pragma once

#include "document/document_growth.h"

namespace tavu {

class CMangaEngine;
class CMangaUndo;

// The next undo (undo true) or redo of the history on its document; nothing when there is none.
CGrowthCourse UndoStepCourse(CMangaUndo& history, const CMangaEngine& doc, bool undo);

}  // namespace tavu
