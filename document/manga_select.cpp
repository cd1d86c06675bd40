#include "document/manga_select.h"

namespace tavu {

CMangaSelect::CMangaSelect() {
    mipmap.SetLevel0(&mask);
    mipmap.ResizeLevels();
}

CMangaSelect::~CMangaSelect() = default;

}  // namespace tavu
