#include "document/manga_layer.h"

namespace tavu {

CMangaLayer::CMangaLayer() {
    mipmap32.SetLevel0(&tiles32);
    mipmap8.SetLevel0(&tiles8);
    mipmap1.SetLevel0(&tiles1);
    mipmap32.ResizeLevels();
    mipmap8.ResizeLevels();
    mipmap1.ResizeLevels();
}

CMangaLayer::~CMangaLayer() = default;

}  // namespace tavu
