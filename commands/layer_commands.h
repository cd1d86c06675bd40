// The commands of the layer window that change the layer stack, the kind or the properties of a
// layer: each records one undo step in the document window's history, marks the document modified
// and answers the event flags of the windows that must follow. They take the document and its
// history directly, so the layer window stays a thin caller; questions and dialogs are the caller's.
// A locked layer refuses every change but its lock (and its visibility, which is shown, not edited).
#pragma once

#include <cstdint>
#include <string>

#include "document/manga_layer_prop.h"
#include "image/progress.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;
class CMangaView;

// The active layer, or null without a document or without layers.
CMangaLayer* ActiveLayerOf(const CMangaEngine* doc);
// The active layer when it exists and is not locked.
CMangaLayer* EditableActiveLayer(const CMangaEngine* doc);

// A new empty layer of the kind (0 1-bit, 1 8-bit, 2 32-bit, 3 vector) above the active one, made
// active; "Layer Add (1bpp)" and so on. 0 at 256 layers.
uint32_t AddLayerCommand(CMangaEngine* doc, CMangaUndo* undo, CMangaView* view, uint8_t kind);
// A copy of the active layer above it, "Layer (Copy)".
uint32_t CopyLayerCommand(CMangaEngine* doc, CMangaUndo* undo);
// The active vector layer's objects drawn into a new 32-bit layer above it, "Layer (Rasterize)".
uint32_t RasterizeLayerCommand(CMangaEngine* doc, CMangaUndo* undo);
// "Layer (Delete)": only when more than one layer is left and the active one is not locked.
uint32_t DeleteLayerCommand(CMangaEngine* doc, CMangaUndo* undo);
// Whether the layer may be clipped (some layer below is not clipping, or it clips already; never a
// masking layer) or made a mask (not the bottom layer, or masking already; never a clipping layer).
bool CanToggleClipping(const CMangaEngine* doc, int32_t index);
bool CanToggleMasking(const CMangaEngine* doc, int32_t index);
// "Clipping": the clipping flag of the layer inverted.
uint32_t ToggleClippingCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index);
// "Mask": the mask item (inverse false) or the inverse-mask item (inverse true) of the Layer menu:
// the same kind again switches masking off, the other kind switches to it, no mask switches it on.
uint32_t ToggleMaskCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index, bool inverse);
// "Link": links the layer with the active one or unlinks it; nothing for the active layer itself.
uint32_t ToggleLinkCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index);
// "Layer (Insert)": the layer at from moved to to (it stays active).
uint32_t MoveLayerCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t from, int32_t to);
// "Layer Property (Opacity)" and "Layer Property (Mode)" on the active layer; a step is recorded also
// when the value does not change.
uint32_t SetLayerOpacityCommand(CMangaEngine* doc, CMangaUndo* undo, uint8_t alpha);
uint32_t SetLayerModeCommand(CMangaEngine* doc, CMangaUndo* undo, uint8_t mode);
// The lock box: not an undo step, but the document changes.
uint32_t SetLayerLockCommand(CMangaEngine* doc, bool locked);
uint32_t SetLayerProtectCommand(CMangaEngine* doc, bool protect);

// Conversions of the active layer, each recording the whole layer first: 0 to 1 bit, 1 to 8 bits
// ("Layer (to 8bpp)", applyColor puts the colour of a 1-bit layer into its levels), 2 to 32 bits,
// 3 the halftone fixed ("Layer (fix)"), 4 made opaque ("Layer (Opaque)"), 5 turned into line art
// in the colour ("Layer (Line)").
enum class TLayerConversion { To1, To8, To32, FixHalftone, Opaque, Line };
// Whether the Convert menu offers the conversion for the active layer.
bool CanConvertLayer(const CMangaEngine* doc, TLayerConversion what);
uint32_t ConvertLayerCommand(CMangaEngine* doc, CMangaUndo* undo, TLayerConversion what, bool applyColor,
                             uint32_t lineColour);

// "Layer (Resize)": the active layer scaled from its size to w x h, weighed first with its step;
// 0 when refused (the user told) or nothing changed.
uint32_t ResampleLayerCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t w, int32_t h,
                              TProgressCallback progress);

// "Layer (Combine)": the active layer merged into the one below (with its colour when asked).
uint32_t MergeDownCommand(CMangaEngine* doc, CMangaUndo* undo, bool withColour);
// "LayerColor": the layer's colour becomes the colour (all four bytes). 1- and 8-bit layers only.
uint32_t SetLayerColorCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index, uint32_t colour);

// The properties dialog's and the halftone dialog's end: the layer's properties before the dialog
// are recorded as one step (also when nothing changed), and the halftone screen is rebuilt when its
// type or line count changed. The caller has already written the other properties into the layer.
uint32_t CommitLayerPropertiesCommand(CMangaEngine* doc, CMangaUndo* undo, int32_t index,
                                      const TMangaLayerProp& before, const std::string& caption,
                                      uint8_t halftoneType, int32_t halftoneLine, bool halftoneValid);

// The percentage the window shows for an opacity: 255 gives "100%", 128 "50%".
std::string FormatOpacity(uint8_t alpha);

}  // namespace tavu
