#include "vector/manga_vector.h"

namespace tavu {

CMangaVector::CMangaVector() = default;

// The members, the fill list among them, are destroyed in reverse order.
CMangaVector::~CMangaVector() = default;

}  // namespace tavu
