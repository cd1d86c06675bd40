// The input controller of one document window: it turns mouse, tablet and key events into tool
// actions on the document the window's view shows.
#pragma once

namespace tavu {

class CMangaView;

class CMangaEvent {
public:
    // The window's view, first so that a controller always leads to its view and document; not
    // owned.
    CMangaView* view = nullptr;
};

}  // namespace tavu
