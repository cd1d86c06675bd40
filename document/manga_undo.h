// The undo history of one document window: two parallel rings of 128 records, one for undo
// records and one for their redo counterparts (an undo record and its redo record share a slot
// number), holding at most 128 steps within a memory budget of 64 MiB; the oldest steps go first
// and the newest step always stays.
//
// Editing code records a step through one of the record makers below, before it changes the
// document (kinds 5 and 17, which store only an index, may come after the insertion). Each maker
// builds its record aside and only then puts it into the ring, so a step is recorded whole or not
// at all: a maker that cannot make its snapshot (memory ran out) leaves the history exactly as it
// was and throws std::bad_alloc, so that the change it was to record is not made either. Undo and
// redo are in undo_redo.h.
//
// Commands that fail: the program runs every user command inside a command scope (around each event
// handler; scopes nest when a handler runs a modal loop). The first time a scope changes a history,
// the history notes where it stood, and until the outermost scope closes it keeps what new steps
// push out of the ring (undone steps given up, the oldest step of a full ring) and leaves the
// memory budget alone. A command that fails part way is then taken back by RollBackCommand: the
// steps it committed are undone on the document, newest first, and forgotten, and the history is
// again what it was before the command. Undo, redo, saving and clearing settle the scope for the
// history: what came before them stays.
//
// Slot arithmetic is modulo 128. With `count` steps held, the next undo takes slot
// head + redoOffset - 1 and the next redo slot head + redoOffset; the newest step ever committed
// is in slot head - 1, the oldest kept one in slot head - count.
//
// Besides the net count of steps since the last save that the Parts' close query used
// (`unsavedSteps`), the history knows exactly which step the document was saved at:
// DiffersFromSaved answers whether the document's state is another one. Saving, undoing back to
// the saved state and giving up undone steps all keep it right (see save_state.h for the close
// question).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/undo_data.h"
#include "platform/forms_types.h"

namespace tavu {

class CDocumentView;
class CMangaEngine;
class CMangaLayer;
class CMangaSelect;

class CMangaUndo {
public:
    static constexpr int32_t kSlots = 128;
    static constexpr int64_t kDefaultBudget = int64_t(64) << 20;

    // Packing mode of the tile packers of kinds 0 to 3 (layer and document snapshots always use
    // the FastLZ format).
    int32_t packMode = kPackFastLz;
    // Upper bound in bytes for the memory of the kept steps.
    int64_t memoryBudget = kDefaultBudget;
    std::array<TUndoData, kSlots> undoRing;
    std::array<TUndoData, kSlots> redoRing;
    // Steps held, undoable plus undone: 0 to 128.
    int32_t count = 0;
    // The slot the next new step takes.
    int32_t head = 0;
    // 0, or minus the number of undone steps that can be redone.
    int32_t redoOffset = 0;
    // Net steps since the last save or clear: +1 per commit and redo, -1 per undo.
    int32_t unsavedSteps = 0;

    CMangaUndo();
    ~CMangaUndo();
    CMangaUndo(const CMangaUndo&) = delete;
    CMangaUndo& operator=(const CMangaUndo&) = delete;

    // Releases every slot and forgets every step; the budget and the packing mode stay. The state
    // after it counts as saved: the application clears the history when it opens a document or
    // creates a new one.
    void Clear();
    // An empty slot: empty caption, no snapshot.
    static void InitRecord(TUndoData* record);
    // Deletes every snapshot the record owns; kind, caption, values and property copies stay.
    static void ReleaseRecord(TUndoData* record);

    // Opens a new step and answers its record, which stands aside from the ring until it is
    // committed. The caller fills it and calls CommitUndoRecord, or AbortUndoRecord when it could
    // not fill it.
    TUndoData& BeginUndoRecord();
    // Puts the opened record into the ring as the newest step: undone steps are given up (and
    // their snapshots released), a full ring drops its oldest step, and the budget is enforced.
    void CommitUndoRecord();
    // Drops the opened record without recording a step. The change the caller goes on to make is
    // then unrecorded, so no state counts as saved any more.
    void AbortUndoRecord();

    bool HasUndo() const { return count != 0 && count + redoOffset != 0; }
    bool HasRedo() const { return redoOffset != 0; }
    // The record the next undo takes back, or the redo record the next redo applies; null when
    // there is none.
    TUndoData* PeekUndo();
    TUndoData* PeekRedo();

    // Bytes a record holds in snapshots: unpacked grids at their full tile sizes, packers at their
    // streams' capacity, packed layers and documents at their GetSize.
    static int64_t RecordMemory(const TUndoData& record);
    // Drops the oldest steps while the kept steps' undo and redo records exceed the budget;
    // the newest step always stays.
    void TrimToBudget();
    // The memory of all 256 records.
    int64_t TotalMemory() const;

    // Whether the document's state is another than the one last saved (or loaded).
    bool DiffersFromSaved() const { return CurrentState() != savedState_; }
    // The native writer calls this after a successful save: the current state is the saved one.
    void MarkSaved();
    // For changes that could not be recorded: no state counts as saved any more.
    void ForgetSavedState() { savedState_ = kNoState; }

    // Slot number of any step position, wrapped into 0 to 127.
    static int32_t Slot(int32_t position) { return ((position % kSlots) + kSlots) % kSlots; }

    // --- Record makers (undo_records.cpp). Every maker takes the caption last. True when the
    // step was recorded (or, for kinds 0 to 2, when an empty rectangle asked for nothing); false,
    // with nothing recorded and no state counting as saved any more, when the layer, grid, object
    // or document to snapshot is missing. A snapshot that cannot be made throws std::bad_alloc
    // with the history unchanged.

    // Kinds 0 to 2: the grid's tiles meeting the rectangle (layer coordinates) of layer
    // layerIndex. An empty rectangle records nothing and leaves the history alone.
    bool PushTiles32(const CImageTile32* grid, const NRECT& rect, int32_t layerIndex, std::string caption);
    bool PushTiles8(const CImageTile8* grid, const NRECT& rect, int32_t layerIndex, std::string caption);
    bool PushTiles1(const CImageTile1* grid, const NRECT& rect, int32_t layerIndex, std::string caption);
    // Kind 3: the mask's tiles meeting the rectangle and the selection's state byte (the selection
    // pen passes 2). An empty rectangle stores no tile.
    bool PushSelection(const CImageTile8* mask, const NRECT& rect, int32_t selectIndex, uint8_t state,
                       std::string caption);
    // Kinds 4 and 6: the whole layer, before it changes or is deleted.
    bool PushLayer(const CMangaLayer* layer, int32_t layerIndex, std::string caption);
    bool PushLayerDelete(const CMangaLayer* layer, int32_t layerIndex, std::string caption);
    // Kind 5: the index the new layer occupies; undo removes whatever is there.
    bool PushLayerInsert(int32_t layerIndex, std::string caption);
    // Kind 7: the layer dragged from oldIndex to newIndex.
    bool PushLayerMove(int32_t newIndex, int32_t oldIndex, std::string caption);
    // Kind 8: a copy of the property block as passed.
    bool PushLayerProp(int32_t layerIndex, TMangaLayerProp prop, std::string caption);
    // Kind 9: both layers before MergeDown (colourFlag: MergeDownWithColor).
    bool PushLayerMerge(const CMangaLayer* upper, int32_t upperIndex, const CMangaLayer* lower,
                        int32_t lowerIndex, bool colourFlag, std::string caption);
    // Kind 10: the layer moved by (dx, dy), and its grid's frame before the move, so that undo puts
    // the grid back exactly there (undo_layer_frames.h).
    bool PushLayerOffset(const CMangaLayer* layer, int32_t layerIndex, int32_t dx, int32_t dy,
                         std::string caption);
    // Kind 11: the layer's pixels inside the rectangle, unpacked, and a complete copy of the
    // selection's mask with its state. The selection's index in its document is kept too, so that
    // undo restores the mask into the selection it came from.
    bool PushMoveSelected(CMangaLayer* layer, int32_t layerIndex, const CMangaSelect* select,
                          const NRECT& rect, std::string caption);
    // Kind 12: the layer's pixels inside the rectangle, unpacked.
    bool PushCopySelected(CMangaLayer* layer, int32_t layerIndex, const NRECT& rect, std::string caption);
    // Kind 13: the listed layers of the document moved by (dx, dy), and the frames of their grids
    // before the move.
    bool PushLayersOffset(const CMangaEngine* document, const std::vector<int32_t>& layerIndices, int32_t dx,
                          int32_t dy, std::string caption);
    // Kind 14: two whole layers.
    bool PushLayerPair(const CMangaLayer* layerA, const CMangaLayer* layerB, int32_t indexA, int32_t indexB,
                       std::string caption);
    // Kind 15: the link group of every layer.
    bool PushLayerLinks(const CMangaEngine* document, std::string caption);
    // Kinds 16 and 18: a complete copy of the object, before it changes or is deleted.
    bool PushVectorObject(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                          std::string caption);
    bool PushVectorObjectDelete(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex,
                                std::string caption);
    // Kind 17: the index the new object occupies.
    bool PushVectorObjectInsert(int32_t layerIndex, int32_t objectIndex, std::string caption);
    // Kind 19: a copy of the object's property block as passed.
    bool PushVectorProp(TMangaVectorProp prop, int32_t layerIndex, int32_t objectIndex, std::string caption);
    // Kind 20: the object dragged from oldIndex to newIndex.
    bool PushVectorObjectMove(int32_t layerIndex, int32_t newIndex, int32_t oldIndex, std::string caption);
    // Kinds 21 and 22: the visible selected objects of the layer, moved by (dx, dy) or turned by
    // the angle (radians) about (cx, cy).
    bool PushVectorsOffset(const CMangaLayer* layer, int32_t layerIndex, double dx, double dy,
                           std::string caption);
    bool PushVectorsRotate(const CMangaLayer* layer, int32_t layerIndex, double angle, double cx, double cy,
                           std::string caption);
    // Kind 23: a copy of the object's fill list.
    bool PushFiller(const CMangaVector* object, int32_t layerIndex, int32_t objectIndex, std::string caption);
    // Kind 25: a fill dragged from oldPosition to newPosition in the object's fill list.
    bool PushFillMove(int32_t layerIndex, int32_t objectIndex, int32_t newPosition, int32_t oldPosition,
                      std::string caption);
    // A record of the given kind with one parameter and no snapshot: kind 26 with the code of a
    // canvas rotation (canvas_rotation_undo.h).
    bool PushSimple(uint8_t kind, uint8_t param, std::string caption);
    // Kind 27: the whole document, every layer and every selection.
    bool PushDocument(const CMangaEngine* document, std::string caption);
    // The same in two halves, for a command that weighs what it will add to the document with the
    // snapshot already made: the snapshot (std::bad_alloc when memory runs out), then its record.
    static std::unique_ptr<CMangaEnginePacked> PackDocument(const CMangaEngine& document);
    bool PushDocument(std::unique_ptr<CMangaEnginePacked> snapshot, std::string caption);
    // Kind 28: the resolution before and after.
    bool PushDpi(int32_t oldDpi, int32_t newDpi, std::string caption);

    // --- Command scopes (undo_command_scope.cpp).
    // Around every user command; they nest. Neither throws.
    static void EnterCommand();
    static void LeaveCommand();
    // Takes back what the innermost open scope did to this history and its document: the steps it
    // committed are undone on the document, newest first (window and view as for undo), and
    // forgotten, and what they pushed out of the ring comes back. Answers the event flags of the
    // undos, 0 when the scope did not change this history. When the steps cannot all be undone
    // (the scope committed more than the ring holds, or a record no longer fits) the document
    // keeps the changes and the history keeps their steps. Does not throw.
    int32_t RollBackCommand(platform::HWND window, CMangaEngine* document, CDocumentView* view);
    // Whether the innermost open scope has changed this history.
    bool ChangedInCommand() const;
    // What came before stays, whatever the open scopes do later: undo, redo, saving and clearing
    // call this before they change the history.
    void SettleCommand();

private:
    // Identifies a document state: the state after a step is that step's number, the state
    // below the oldest kept step is baseState_.
    static constexpr uint64_t kNoState = 0;
    uint64_t CurrentState() const;

    std::array<uint64_t, kSlots> stepState_{};
    uint64_t baseState_ = 1;
    uint64_t savedState_ = 1;
    uint64_t nextState_ = 2;

    // The record being made, until it is committed.
    TUndoData pending_;

    // Where the history stood when a command scope first changed it.
    struct TCommandMark {
        int32_t depth = 0;
        int32_t count = 0;
        int32_t head = 0;
        int32_t redoOffset = 0;
        int32_t unsavedSteps = 0;
        uint64_t baseState = 0;
        uint64_t savedState = 0;
        // Steps numbered from here on were committed inside the scope.
        uint64_t firstState = 0;
        // Entries of displaced_ made before the mark.
        size_t displaced = 0;
        // A step of the scope itself left the ring: the scope can no longer be taken back.
        bool lost = false;
    };
    // A step pushed out of the ring while a scope was open, kept until the outermost scope closes.
    struct TDisplacedStep {
        int32_t slot = 0;
        uint64_t state = 0;
        TUndoData undo;
        TUndoData redo;
    };
    std::vector<TCommandMark> marks_;
    std::vector<TDisplacedStep> displaced_;

    // Notes where the history stands for the innermost open scope, unless it has already; may
    // throw, before anything changes.
    void MarkForCommand();
    // Empties the slot: its step is kept aside while a scope is open (a step the scope committed
    // is released, and the scope marked lost), else released.
    void DisplaceSlot(int32_t slot);
    // Whether any scope is open.
    static bool InCommand();
    // Called by LeaveCommand on every history the closing scope changed.
    void LeaveScope(int32_t depth);
    // Forgets every mark and what was kept aside, and enforces the budget deferred meanwhile.
    void DropMarks();

    // The frame of every maker: a record made aside with kind and caption.
    static TUndoData NewRecord(uint8_t kind, std::string caption);
    // Commits the record; answers true.
    bool Record(TUndoData&& record);
    // A maker's missing input: nothing recorded, no state counts as saved; answers false.
    bool Refuse();
};

}  // namespace tavu
