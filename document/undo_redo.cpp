#include "document/undo_redo.h"

#include "document/manga_engine.h"
#include "document/undo_redo_record.h"
#include "document/undo_restore.h"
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
    r.kind = u.kind;
    r.caption = u.caption;
    *result = BuildRedoRecord(u, &r, document, history->packMode);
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
    if (!RestoreUndoRecord(record, undo, window, document, view, width, height, &flags)) {
        // Nothing was changed: the history goes back to where it was.
        if (undo) {
            CMangaUndo::ReleaseRecord(
                &history->redoRing[size_t(CMangaUndo::Slot(history->head + history->redoOffset))]);
            ++history->redoOffset;
            ++history->unsavedSteps;
        } else {
            --history->redoOffset;
            --history->unsavedSteps;
        }
        WarnUser(kUnusableUndoDataText);
        return 0;
    }
    document->ClearCutMarks();
    document->modified = history->DiffersFromSaved();
    return flags;
}

}  // namespace tavu
