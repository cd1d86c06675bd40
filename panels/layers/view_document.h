// The document that a view shows; null without a view. The panels are handed the active view,
// which is null while no document window is open.
#pragma once

#include "view/manga_view.h"

namespace tavu {

inline CMangaEngine* DocumentOf(CMangaView* view) {
    return view ? view->document : nullptr;
}

}  // namespace tavu
