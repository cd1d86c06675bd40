// The view every new document window gets: fitted into the window when the settings ask for it, and
// centred.
#pragma once

namespace tavu {

class CMangaView;

// With fitZoom, a canvas larger than the view is shown one zoom step below the scale that fits it;
// a canvas that fits keeps the zoom. Then the document is centred.
void FitViewAfterOpen(CMangaView* view, bool fitZoom);

}  // namespace tavu
