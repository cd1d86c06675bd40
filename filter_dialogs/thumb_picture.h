// The picture of the drawn sliders' thumbs (9 x 19): a dark pointer with a light edge; opaque blue
// marks the pixels the slider leaves transparent.
#pragma once

#include "image/image32.h"

namespace tavu {

CImage32 MakeThumbPicture();

}  // namespace tavu
