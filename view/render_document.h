// A whole document rendered into one picture: at a zoom through a view's transform (the navigator
// passes the document's reduced picture and scale), or at any size through the document's reduced
// composite, resampled smoothly.
#pragma once

#include "image/image32.h"

namespace tavu {

class CMangaEngine;
class CMangaView;

void RenderDocumentAtZoom(CMangaView* view, CImage32* target, double zoom);
void RenderDocumentImage(CMangaEngine* document, CImage32* target);

}  // namespace tavu
