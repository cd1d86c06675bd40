#include "document/undo_redo.h"

#include <new>
#include <stdexcept>

#include "document/manga_engine.h"
#include "document/undo_redo_record.h"
#include "document/undo_restore.h"
#include "document/undo_step_weight.h"
#include "image/user_notices.h"

namespace tavu {

namespace {

// UndoStep with the reason when no record comes back.
TUndoData* StepBack(CMangaUndo* history, CMangaEngine* document, TRedoBuild* result) {
    *result = TRedoBuild::kBuilt;
    if (!history->HasUndo()) return nullptr;
    --history->redoOffset;
    --history->unsavedSteps;
    const size_t s = size_t(CMangaUndo::Slot(history->head + history->redoOffset));
    TUndoData& u = history->undoRing[s];
    TUndoData& r = history->redoRing[s];
    CMangaUndo::ReleaseRecord(&r);
    try {
        r.kind = u.kind;
        r.caption = u.caption;
        *result = BuildRedoRecord(u, &r, document, history->packMode);
    } catch (const std::bad_alloc&) {
        *result = TRedoBuild::kNoMemory;
    } catch (const std::length_error&) {
        *result = TRedoBuild::kNoMemory;
    }
    if (*result == TRedoBuild::kUndefined) {
        WarnUser(kUndefinedRedoDataText);
    } else if (*result != TRedoBuild::kBuilt) {
        // The step stays where it was.
        CMangaUndo::ReleaseRecord(&r);
        ++history->redoOffset;
        ++history->unsavedSteps;
        return nullptr;
    }
    return &u;
}

// Puts the history back where it stood before the step that could not be applied.
void StepAgain(CMangaUndo* history, bool undo) {
    if (undo) {
        CMangaUndo::ReleaseRecord(&history->redoRing[size_t(CMangaUndo::Slot(history->head + history->redoOffset))]);
        ++history->redoOffset;
        ++history->unsavedSteps;
    } else {
        --history->redoOffset;
        --history->unsavedSteps;
    }
}

// Applies the record. False when memory ran out part way: the other record of the step (the redo
// record just built, for an undo; the undo record, for a redo) holds the document as it was and is
// applied to put it back. Otherwise *flags is -1 when the record did not fit the document (nothing
// changed), else the event flags.
bool ApplyOrPutBack(CMangaUndo* history, TUndoData* record, bool undo, platform::HWND window,
                    CMangaEngine* document, CDocumentView* view, int32_t width, int32_t height, int32_t* flags) {
    try {
        if (!RestoreUndoRecord(record, undo, window, document, view, width, height, flags)) *flags = -1;
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    const size_t s = size_t(CMangaUndo::Slot(history->head + history->redoOffset - (undo ? 0 : 1)));
    TUndoData* before = undo ? &history->redoRing[s] : &history->undoRing[s];
    *flags = 0;
    bool back = false;
    try {
        back = RestoreUndoRecord(before, !undo, window, document, view, width, height, flags);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Should that fail too, the document is neither state: no state counts as saved.
    if (!back) history->ForgetSavedState();
    *flags |= kEventCanvasRedraw | kEventLayerList;
    return false;
}

}  // namespace

TUndoData* UndoStep(CMangaUndo* history, CMangaEngine* document) {
    TRedoBuild result;
    return StepBack(history, document, &result);
}

TUndoData* RedoStep(CMangaUndo* history) {
    if (!history->HasRedo()) return nullptr;
    const size_t s = size_t(CMangaUndo::Slot(history->head + history->redoOffset));
    ++history->redoOffset;
    ++history->unsavedSteps;
    return &history->redoRing[s];
}

int32_t UndoRedo(int32_t mode, platform::HWND window, CMangaEngine* document, CDocumentView* view,
                 CMangaUndo* history) {
    if (!document || !history || (!history->HasUndo() && !history->HasRedo())) return 0;
    // A step that brings pixels back (a deleted layer, a larger canvas) is weighed before anything
    // changes, with the redo record an undo keeps first.
    if (!AllowDocumentGrowth(*document, UndoStepCourse(*history, *document, mode == kUndoModeUndo))) return 0;
    // A command that fails after an undo keeps the undo: the history is settled here.
    history->SettleCommand();
    const CUserWaitScope hourglass;
    // A change made since the save that recorded no step: the saved state cannot come back.
    if (document->modified && !history->DiffersFromSaved()) history->ForgetSavedState();

    TRedoBuild built = TRedoBuild::kBuilt;
    TUndoData* record = nullptr;
    if (mode == kUndoModeUndo)
        record = StepBack(history, document, &built);
    else if (mode == kUndoModeRedo)
        record = RedoStep(history);
    document->workMaskA.DeleteTiles();
    document->workMaskB.DeleteTiles();
    document->workColor.DeleteTiles();
    if (!record) {
        if (built == TRedoBuild::kNoMemory)
            WarnUser(kUndoNoMemoryText);
        else if (built == TRedoBuild::kNotFitting)
            WarnUser(kUnusableUndoDataText);
        return 0;
    }

    const int32_t width = document->width, height = document->height;
    int32_t flags = 0;
    const bool undo = mode == kUndoModeUndo;
    if (!ApplyOrPutBack(history, record, undo, window, document, view, width, height, &flags)) {
        // Memory ran out part way: the document is back where it was (see ApplyOrPutBack), and so
        // is the history.
        StepAgain(history, undo);
        WarnUser(kUndoNoMemoryText);
        return flags;
    }
    if (flags < 0) {
        // Nothing was changed: the history goes back to where it was.
        StepAgain(history, undo);
        WarnUser(kUnusableUndoDataText);
        return 0;
    }
    document->ClearCutMarks();
    document->modified = history->DiffersFromSaved();
    return flags;
}

}  // namespace tavu
