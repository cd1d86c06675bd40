// Undo and redo: one step of the history taken back or forward. Undoing first saves, in the step's
// redo record, the part of the document the undo is about to overwrite, then restores the document
// from the undo record; redoing applies that redo record. The undo record stays, so a step can be
// undone, redone and undone again.
//
// A record that no longer fits the document (a layer or object index that names nothing, a layer
// of another depth: a list change went unrecorded) or whose packed data is damaged is not applied
// at all: the document and the history stay as they were, and a message says so. Every undo and
// redo sets the document's modified mark to whether the document now differs from the state last
// saved.
#pragma once

#include <cstdint>

#include "document/event_flags.h"
#include "document/manga_undo.h"
#include "platform/forms_types.h"

namespace tavu {

class CDocumentView;
class CMangaEngine;

constexpr int32_t kUndoModeUndo = 0;
constexpr int32_t kUndoModeRedo = 1;

// Messages of undo and redo.
constexpr const char* kUndefinedRedoDataText = "Undefined Redo Data";
constexpr const char* kUnusableUndoDataText = "The undo data of this step no longer fits the document";
constexpr const char* kUndoNoMemoryText = "Not enough memory";

// mode 0 undo, 1 redo; window: the document window (for redraws). Answers the event flags for the
// main window, 0 when there was nothing to do or the step could not be applied. The brush
// engine's work grids are emptied whenever the history holds a step.
int32_t UndoRedo(int32_t mode, platform::HWND window, CMangaEngine* document, CDocumentView* view,
                 CMangaUndo* history);

// Moves the history one step back and builds the step's redo record from the document; answers
// the undo record to apply, or null when there is nothing to undo or the redo record could not be
// built (the history is then unchanged).
TUndoData* UndoStep(CMangaUndo* history, CMangaEngine* document);
// Moves the history one step forward; answers the redo record to apply, or null.
TUndoData* RedoStep(CMangaUndo* history);

}  // namespace tavu
