/*
 * Puts a property block back to its defaults, field by field; the constructor runs it too, so
 * these values override the member initialisers of the struct.
 */
#include "vector/manga_vector_prop.h"

namespace tavu {

void TMangaVectorProp::SetDefault() {
    kind = kNone;
    visible = true;
    name.clear();
    color = 0xff000000;
    alpha = 255;
    aa = false;
    oddEven = false;
    lineWidth = 1;
    round = false;
    roundRate = 1.0;
    minWidthRate = 0.0;
    pressureWidth = true;
    dpi = 600;
    zoomx = 1.0;
    zoomy = 1.0;
    repeatx = 1;
    repeaty = 1;
    comicPage.SetSubmissionSize();
    cutMark = false;
}

}  // namespace tavu
