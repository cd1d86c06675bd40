// One undo or redo record of the undo history: its kind says which part of the document it saved
// and how it is taken back; the caption is the English text the caller chose ("Layer (Delete)",
// "Brush (Pen)"). Which fields a kind fills is listed with the record makers (manga_undo.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine_packed.h"
#include "document/manga_layer_packed.h"
#include "document/manga_layer_prop.h"
#include "document/tile_packer.h"
#include "image/filler.h"
#include "image/image_tile.h"
#include "image/rect.h"
#include "vector/manga_vector.h"
#include "vector/manga_vector_prop.h"

namespace tavu {

// Record kinds.
enum TUndoKind : uint8_t {
    kUndoTiles32 = 0,         // pixels of a 32-bpp layer inside `rect`
    kUndoTiles8 = 1,          // pixels of an 8-bpp layer
    kUndoTiles1 = 2,          // pixels of a 1-bpp layer
    kUndoSelection = 3,       // a selection mask inside `rect` and its state
    kUndoLayer = 4,           // one whole layer
    kUndoLayerInsert = 5,     // the index a new layer took
    kUndoLayerDelete = 6,     // a layer before it was deleted
    kUndoLayerMove = 7,       // a layer dragged to another index
    kUndoLayerProp = 8,       // a layer's property block
    kUndoLayerMerge = 9,      // both layers of a merge
    kUndoLayerOffset = 10,    // a layer moved by (dx, dy)
    kUndoMoveSelected = 11,   // pixels moved out of a selection, and the selection
    kUndoCopySelected = 12,   // pixels copied out of a selection
    kUndoLayersOffset = 13,   // several layers moved by (dx, dy)
    kUndoLayerPair = 14,      // two whole layers
    kUndoLayerLinks = 15,     // every layer's link group
    kUndoVectorObject = 16,   // one whole object
    kUndoVectorInsert = 17,   // the index a new object took
    kUndoVectorDelete = 18,   // an object before it was deleted
    kUndoVectorProp = 19,     // an object's property block
    kUndoVectorMove = 20,     // an object dragged to another index
    kUndoVectorsOffset = 21,  // the selected visible objects moved
    kUndoVectorsRotate = 22,  // the selected visible objects turned
    kUndoFiller = 23,         // an object's fill list
    kUndoUndefined = 24,      // made by no maker
    kUndoFillMove = 25,       // a fill dragged to another place in its list
    kUndoCanvasRotate = 26,   // a canvas rotation (PushSimple)
    kUndoDocument = 27,       // the whole document
    kUndoDpi = 28,            // the resolution
};

struct TUndoData {
    uint8_t kind = 0;
    // Empty in an empty slot.
    std::string caption;
    // Unpacked pixels of a layer inside `rect`, its corner at (0, 0) (kinds 11, 12).
    std::unique_ptr<CImageTile32> tiles32;
    std::unique_ptr<CImageTile8> tiles8;
    // A complete copy of a selection mask (kind 11).
    std::unique_ptr<CImageTile8> selectTiles;
    std::unique_ptr<CImageTile1> tiles1;
    // Layer coordinates (kinds 0 to 2, 11, 12) or canvas coordinates (kind 3).
    NRECT rect;
    std::unique_ptr<CTilePacker<CImageTile32>> packed32;
    // Layer pixels (kind 1) or a selection mask (kind 3).
    std::unique_ptr<CTilePacker<CImageTile8>> packed8;
    std::unique_ptr<CTilePacker<CImageTile1>> packed1;
    std::unique_ptr<CMangaEnginePacked> packedDocument;
    std::unique_ptr<CMangaLayerPacked> packedLayer;
    std::unique_ptr<CMangaLayerPacked> packedLayer2;
    std::unique_ptr<CMangaVector> vectorObject;
    std::unique_ptr<CFiller> filler;
    TMangaLayerProp layerProp;
    TMangaVectorProp vectorProp;
    // Layer indices (13), link groups (15) or object indices (21, 22).
    std::vector<int32_t> indices;
    int32_t value0 = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    double real0 = 0;
    double real1 = 0;
    double real2 = 0;
    // The selection's state when saved: 0 nothing, 1 rectangle, 2 other mask, 3 whole canvas.
    uint8_t selectState = 0;
    // Code of the canvas rotation (kind 26).
    uint8_t param = 0;
};

}  // namespace tavu
