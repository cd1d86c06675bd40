/*
 * Chooses where a paste lands by comparing document addresses, without reading through either
 * pointer.
 */
#include "support/manga_system.h"

namespace tavu {

void CMangaSystem::GetPasteOrigin(int32_t* x, int32_t* y, const CMangaEngine* document) const {
    const bool sameDocument = document == copySource;
    *x = sameDocument ? copyX : 0;
    *y = sameDocument ? copyY : 0;
}

}  // namespace tavu
