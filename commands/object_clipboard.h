// Copy, cut and paste of the objects of a vector layer between the program's document windows.
// The objects never leave the process: the clipboard's private block carries a reference to them
// (the source window's number, the layer index, the layer's object count at copy time and the
// object indices), which a paste resolves against the windows still open. A cut leaves its objects
// in place with a cut mark until it is pasted; the paste then deletes exactly the objects it
// copied.
#pragma once

#include <cstdint>
#include <vector>

#include "commands/clipboard_transfer.h"

namespace tavu {

class CMangaEngine;
class CMangaUndo;
class CMangaVector;
class CMangaView;

// One open document window as the clipboard sees it: a number unique among the open windows, its
// document, undo history and view (the view may be null).
struct TClipWindow {
    uint32_t id = 0;
    CMangaEngine* document = nullptr;
    CMangaUndo* undo = nullptr;
    CMangaView* view = nullptr;
};

// A reference resolved against the open windows.
struct TResolvedObjectClip {
    TClipHeader header;
    const TClipWindow* window = nullptr;
    int32_t layerIndex = -1;
    std::vector<int32_t> indices;
    // Valid until the source layer changes.
    std::vector<CMangaVector*> objects;
};

// Tag kClipTagCopyObjects or kClipTagCutObjects: a reference to the selected objects of the active
// window's active layer, then the cut marks follow the clipboard. False when nothing was written.
bool CopyVectorObjectsToClipboard(int32_t tag, const TClipWindow& active, const std::vector<TClipWindow>& windows);
// False when the clipboard holds no reference, its window is closed, its layer is gone, is no
// vector layer or holds another number of objects, or an index lies outside it.
bool ReadVectorObjectClipboard(const std::vector<TClipWindow>& windows, TResolvedObjectClip* out);
// The private block holds a copy or cut of objects (no window is examined).
bool ClipboardHasVectorObjects();
// An empty private block (tag 0, no payload), put without emptying the clipboard.
void ClearVectorObjectClipboard();
// Clears every cut mark of the open documents, then marks the objects of a pending cut.
void MarkCutVectorObjects(const std::vector<TClipWindow>& windows);
// Appends copies of the referenced objects to the active window's active vector layer, the only
// selected objects afterwards; one undo step. A cut deletes its pasted sources and clears the
// clipboard. A stale reference clears the clipboard and changes nothing. Answers the event flags.
uint32_t PasteVectorObjects(const TClipWindow& active, const std::vector<TClipWindow>& windows);

}  // namespace tavu
