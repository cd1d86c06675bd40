#include "document/manga_undo.h"

namespace tavu {

CMangaUndo::CMangaUndo() {
    for (int32_t s = 0; s < kSlots; ++s) {
        InitRecord(&undoRing[size_t(s)]);
        InitRecord(&redoRing[size_t(s)]);
    }
}

CMangaUndo::~CMangaUndo() {
    SettleCommand();
    Clear();
}

void CMangaUndo::Clear() {
    SettleCommand();
    for (int32_t s = 0; s < kSlots; ++s) {
        ReleaseRecord(&undoRing[size_t(s)]);
        ReleaseRecord(&redoRing[size_t(s)]);
    }
    ReleaseRecord(&pending_);
    count = head = redoOffset = unsavedSteps = 0;
    baseState_ = nextState_++;
    savedState_ = baseState_;
}

void CMangaUndo::InitRecord(TUndoData* record) {
    ReleaseRecord(record);
    record->caption.clear();
}

void CMangaUndo::ReleaseRecord(TUndoData* record) {
    record->tiles32.reset();
    record->tiles8.reset();
    record->selectTiles.reset();
    record->tiles1.reset();
    record->packed32.reset();
    record->packed8.reset();
    record->packed1.reset();
    record->packedDocument.reset();
    record->packedLayer.reset();
    record->packedLayer2.reset();
    record->vectorObject.reset();
    record->filler.reset();
}

TUndoData& CMangaUndo::BeginUndoRecord() {
    pending_ = TUndoData();
    return pending_;
}

void CMangaUndo::CommitUndoRecord() {
    Record(std::move(pending_));
    pending_ = TUndoData();
}

void CMangaUndo::AbortUndoRecord() {
    pending_ = TUndoData();
    ForgetSavedState();
}

bool CMangaUndo::Record(TUndoData&& record) {
    // Everything that may need memory comes first, so that the ring changes only once nothing can
    // fail any more: inside a command, the room for the steps this commit pushes out.
    MarkForCommand();
    if (!marks_.empty())
        displaced_.reserve(displaced_.size() + size_t(-redoOffset) + (count + redoOffset == kSlots ? 1 : 0));
    if (redoOffset != 0) {
        // The undone steps can never come back: their slots are emptied now, so that their
        // snapshots do not outlive them unaccounted.
        for (int32_t p = head + redoOffset; p < head; ++p) DisplaceSlot(Slot(p));
        head = Slot(head + redoOffset);
        count += redoOffset;
        redoOffset = 0;
    }
    // A full ring holds its oldest step in this slot: the state below it becomes the oldest one
    // that can be reached.
    if (count == kSlots) {
        baseState_ = stepState_[size_t(head)];
        DisplaceSlot(head);
    } else {
        redoRing[size_t(head)] = TUndoData();
    }
    undoRing[size_t(head)] = std::move(record);
    stepState_[size_t(head)] = nextState_++;
    if (count < kSlots) ++count;
    head = Slot(head + 1);
    // Inside a command the steps it pushes out are kept until it is over; the budget waits as long.
    if (!InCommand()) TrimToBudget();
    ++unsavedSteps;
    return true;
}

bool CMangaUndo::Refuse() {
    ForgetSavedState();
    return false;
}

TUndoData* CMangaUndo::PeekUndo() {
    return HasUndo() ? &undoRing[size_t(Slot(head + redoOffset - 1))] : nullptr;
}

TUndoData* CMangaUndo::PeekRedo() {
    return HasRedo() ? &redoRing[size_t(Slot(head + redoOffset))] : nullptr;
}

int64_t CMangaUndo::RecordMemory(const TUndoData& r) {
    int64_t sum = 0;
    if (r.tiles32) sum += int64_t(r.tiles32->CountTiles()) * int64_t(CImageTile32::kTileBytes);
    if (r.tiles8) sum += int64_t(r.tiles8->CountTiles()) * int64_t(CImageTile8::kTileBytes);
    if (r.selectTiles) sum += int64_t(r.selectTiles->CountTiles()) * int64_t(CImageTile8::kTileBytes);
    if (r.tiles1) sum += int64_t(r.tiles1->CountTiles()) * int64_t(CImageTile1::kTileBytes);
    if (r.packed32) sum += r.packed32->GetCapacity();
    if (r.packed8) sum += r.packed8->GetCapacity();
    if (r.packed1) sum += r.packed1->GetCapacity();
    if (r.packedDocument) sum += r.packedDocument->GetSize();
    if (r.packedLayer) sum += r.packedLayer->GetSize();
    if (r.packedLayer2) sum += r.packedLayer2->GetSize();
    return sum;
}

void CMangaUndo::TrimToBudget() {
    if (count == 0) return;
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        const size_t s = size_t(Slot(head - 1 - i));
        total += RecordMemory(undoRing[s]) + RecordMemory(redoRing[s]);
        if (total <= memoryBudget) continue;
        // This step and every older one go; the newest step always stays.
        const int32_t kept = i == 0 ? 1 : i;
        if (kept < count) baseState_ = stepState_[size_t(Slot(head - 1 - kept))];
        count = kept;
        for (int32_t p = head; p < head + kSlots - count; ++p) {
            ReleaseRecord(&undoRing[size_t(Slot(p))]);
            ReleaseRecord(&redoRing[size_t(Slot(p))]);
        }
        return;
    }
}

int64_t CMangaUndo::TotalMemory() const {
    int64_t sum = 0;
    for (int32_t s = 0; s < kSlots; ++s)
        sum += RecordMemory(undoRing[size_t(s)]) + RecordMemory(redoRing[size_t(s)]);
    return sum;
}

uint64_t CMangaUndo::CurrentState() const {
    const int32_t applied = count + redoOffset;
    return applied > 0 ? stepState_[size_t(Slot(head + redoOffset - 1))] : baseState_;
}

void CMangaUndo::MarkSaved() {
    SettleCommand();
    savedState_ = CurrentState();
    unsavedSteps = 0;
}

}  // namespace tavu
