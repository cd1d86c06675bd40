#include "document/manga_layer.h"

namespace tavu {

CMangaLayer::CMangaLayer() = default;

// Every grid releases its tiles on the way out.
CMangaLayer::~CMangaLayer() = default;

}  // namespace tavu
