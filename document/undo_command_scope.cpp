// Command scopes of the undo history: what a failed command committed is undone, and what its steps
// pushed out of the ring is put back.
#include <algorithm>
#include <exception>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "document/undo_restore.h"

namespace tavu {

namespace {

// The depth of the open command scopes: 0 outside every command.
int32_t gDepth = 0;

// The histories that hold marks, so that closing a scope reaches them without asking the windows.
std::vector<CMangaUndo*>& MarkedHistories() {
    static std::vector<CMangaUndo*> histories;
    return histories;
}

}  // namespace

void CMangaUndo::EnterCommand() { ++gDepth; }

void CMangaUndo::LeaveCommand() {
    if (gDepth <= 0) return;
    // A history may leave the list while its marks are dropped: walk a stable count backwards.
    std::vector<CMangaUndo*>& histories = MarkedHistories();
    for (size_t i = histories.size(); i-- > 0;)
        if (i < histories.size()) histories[i]->LeaveScope(gDepth);
    --gDepth;
}

bool CMangaUndo::InCommand() { return gDepth > 0; }

bool CMangaUndo::ChangedInCommand() const {
    return gDepth > 0 && !marks_.empty() && marks_.back().depth == gDepth;
}

void CMangaUndo::MarkForCommand() {
    if (gDepth <= 0 || (!marks_.empty() && marks_.back().depth == gDepth)) return;
    std::vector<CMangaUndo*>& histories = MarkedHistories();
    const bool listed = !marks_.empty();
    if (!listed) histories.reserve(histories.size() + 1);
    marks_.reserve(marks_.size() + 1);
    TCommandMark mark;
    mark.depth = gDepth;
    mark.count = count;
    mark.head = head;
    mark.redoOffset = redoOffset;
    mark.unsavedSteps = unsavedSteps;
    mark.baseState = baseState_;
    mark.savedState = savedState_;
    mark.firstState = nextState_;
    mark.displaced = displaced_.size();
    marks_.push_back(mark);
    if (!listed) histories.push_back(this);
}

void CMangaUndo::DisplaceSlot(int32_t slot) {
    const size_t s = size_t(slot);
    const uint64_t state = stepState_[s];
    // A scope whose own step leaves the ring can no longer be undone whole (its rollback undoes
    // the steps in the ring only); the scopes inside it that began after that step still can.
    for (TCommandMark& mark : marks_)
        if (state >= mark.firstState) mark.lost = true;
    if (!marks_.empty() && state >= marks_.back().firstState) {
        // Of no use to any scope.
    } else if (!marks_.empty() && displaced_.size() < displaced_.capacity()) {
        TDisplacedStep step;
        step.slot = slot;
        step.state = state;
        step.undo = std::move(undoRing[s]);
        step.redo = std::move(redoRing[s]);
        displaced_.push_back(std::move(step));
    } else if (!marks_.empty()) {
        // No room was made for it (only a scope that committed more than the ring holds gets
        // here): it is released, and the scope cannot come back to where it began.
        for (TCommandMark& mark : marks_) mark.lost = true;
    }
    undoRing[s] = TUndoData();
    redoRing[s] = TUndoData();
}

void CMangaUndo::LeaveScope(int32_t depth) {
    if (marks_.empty() || marks_.back().depth != depth) return;
    if (depth > 1 && (marks_.size() < 2 || marks_[marks_.size() - 2].depth != depth - 1)) {
        // The scope around it had not changed this history: what this scope did is now part of
        // that scope, from the same starting point.
        marks_.back().depth = depth - 1;
        return;
    }
    if (depth > 1) {
        // The scope around it keeps its own mark, which also covers what this scope did; what was
        // kept aside stays for it.
        const bool lost = marks_.back().lost;
        marks_.pop_back();
        if (lost) marks_.back().lost = true;
        return;
    }
    DropMarks();
}

void CMangaUndo::DropMarks() {
    if (marks_.empty()) return;
    SettleCommand();
    TrimToBudget();
}

void CMangaUndo::SettleCommand() {
    if (marks_.empty()) return;
    marks_.clear();
    displaced_.clear();
    std::vector<CMangaUndo*>& histories = MarkedHistories();
    histories.erase(std::remove(histories.begin(), histories.end(), this), histories.end());
}

int32_t CMangaUndo::RollBackCommand(platform::HWND window, CMangaEngine* document, CDocumentView* view) {
    if (!ChangedInCommand()) return 0;
    const TCommandMark mark = marks_.back();
    int32_t flags = 0;
    bool whole = !mark.lost && document != nullptr;
    if (whole) {
        // No undo or redo ran inside the scope (they settle it), so the steps the scope committed
        // are the newest ones, all of them applied. Each undone step leaves the history at once, so
        // that history and document stay in step should one of them fail.
        const int32_t width = document->width, height = document->height;
        while (whole && count > 0 && redoOffset == 0 && stepState_[size_t(Slot(head - 1))] >= mark.firstState) {
            const size_t s = size_t(Slot(head - 1));
            int32_t stepFlags = 0;
            try {
                whole = RestoreUndoRecord(&undoRing[s], true, window, document, view, width, height, &stepFlags);
            } catch (const std::exception&) {
                whole = false;
            }
            if (!whole) break;
            flags |= stepFlags;
            undoRing[s] = TUndoData();
            redoRing[s] = TUndoData();
            head = Slot(head - 1);
            --count;
            --unsavedSteps;
        }
        document->workMaskA.DeleteTiles();
        document->workMaskB.DeleteTiles();
        document->workColor.DeleteTiles();
    }
    if (whole) {
        // What the scope pushed out goes back, the last first.
        while (displaced_.size() > mark.displaced) {
            TDisplacedStep& step = displaced_.back();
            const size_t s = size_t(step.slot);
            undoRing[s] = std::move(step.undo);
            redoRing[s] = std::move(step.redo);
            stepState_[s] = step.state;
            displaced_.pop_back();
        }
        count = mark.count;
        head = mark.head;
        redoOffset = mark.redoOffset;
        unsavedSteps = mark.unsavedSteps;
        baseState_ = mark.baseState;
        // A change that went unrecorded inside the scope stays unrecorded.
        if (savedState_ != kNoState) savedState_ = mark.savedState;
    } else {
        // Part of the command stays, recorded as far as it was: the state before it cannot come
        // back, and neither can what its steps pushed out.
        while (displaced_.size() > mark.displaced) displaced_.pop_back();
        ForgetSavedState();
        for (TCommandMark& outer : marks_) outer.lost = true;
    }
    if (document) document->modified = DiffersFromSaved();
    // Whatever came of it, the scope is over for this history.
    if (marks_.size() == 1) SettleCommand();
    else marks_.pop_back();
    return flags;
}

}  // namespace tavu
