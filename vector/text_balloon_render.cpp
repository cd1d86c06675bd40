#include "image/image1.h"
#include "image/image32.h"
#include "vector/text_balloon.h"

namespace tavu {

// Laid out by the text layout; until it is in place no raster is made.
bool CTextBalloon::Render32(CImage32&, int, bool) const { return false; }
bool CTextBalloon::Render1(CImage1&, int) const { return false; }
bool CTextBalloon::Render32(CImage32&, int, bool, CTextSurface&) const { return false; }
bool CTextBalloon::Render1(CImage1&, int, CTextSurface&) const { return false; }

}  // namespace tavu
