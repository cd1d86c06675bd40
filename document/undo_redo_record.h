// Building the redo record of a step while it is undone: what the undo is about to overwrite,
// taken from the document as it is now.
#pragma once

#include <cstdint>

#include "document/undo_data.h"

namespace tavu {

class CMangaEngine;

enum class TRedoBuild : uint8_t {
    kBuilt,
    // The undo record names a layer, object or selection the document does not have (or a layer
    // of another depth): the step cannot be undone.
    kNotFitting,
    kNoMemory,
    // A kind no maker produces; the record is left with kind and caption only.
    kUndefined,
};

// r was released and holds u's kind and caption; packMode is the history's.
TRedoBuild BuildRedoRecord(const TUndoData& u, TUndoData* r, CMangaEngine* document, int32_t packMode);

}  // namespace tavu
