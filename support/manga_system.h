// The application settings record: one per main window; every document keeps a pointer to it.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaEngine;

class CMangaSystem {
public:
    // Provenance of the last clipboard copy, never stored: the top-left corner of the copied
    // area (0, 0 for a whole layer) and the document it came from, only compared.
    int32_t copyX = 0;
    int32_t copyY = 0;
    const CMangaEngine* copySource = nullptr;
    // Side in pixels of the square box layer thumbnails are fitted into; fixed for the run.
    int32_t layerThumbSize = 50;

    // Where a paste into the document lands: the copied position when the document is the one
    // copied from, so a block pasted back lands where it was taken; else the top-left corner.
    void GetPasteOrigin(int32_t* x, int32_t* y, const CMangaEngine* document) const;
    int32_t GetLayerThumbSize() const { return layerThumbSize; }
};

}  // namespace tavu
