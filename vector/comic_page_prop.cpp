/*
 * Two presets that differ only in frame and page size.
 */
#include "vector/comic_page_prop.h"

namespace tavu {

void TComicPageProp::SetSubmissionSize() {
    innerWidth = 18.0;
    innerHeight = 27.0;
    outerWidth = 22.0;
    outerHeight = 31.0;
    cutSize = 0.3;
    open = false;
    openOffset = 0.0;
}

void TComicPageProp::SetDoujinshiSize() {
    innerWidth = 15.0;
    innerHeight = 22.0;
    // With bleed on both sides this makes 18.8 x 26.3 cm.
    outerWidth = 18.2;
    outerHeight = 25.7;
    cutSize = 0.3;
    open = false;
    openOffset = 0.0;
}

}  // namespace tavu
