// The type names of the object kinds in the document files.
#include "vector/manga_vector_prop.h"

namespace tavu {

namespace {

struct TKindName {
    int8_t kind;
    const char* name;
};

// Both lookups scan this one table and take the first match, so a kind or name entered twice would
// no longer convert there and back to itself.
constexpr TKindName kKindNames[] = {
    {TMangaVectorProp::kRect, "rect"},       {TMangaVectorProp::kPolygon, "poly"},
    {TMangaVectorProp::kEllipse, "ellipse"}, {TMangaVectorProp::kFrame, "frame"},
    {TMangaVectorProp::kFrameRect, "frect"}, {TMangaVectorProp::kImage, "img"},
    {TMangaVectorProp::kText, "text"},       {TMangaVectorProp::kLine, "line"},
    {TMangaVectorProp::kComicPage, "comic"}, {TMangaVectorProp::kScene3D, "3d"},
};

}  // namespace

const char* VectorKindTypeName(int8_t kind) {
    for (const TKindName& k : kKindNames) {
        if (k.kind == kind) return k.name;
    }
    // A kind outside the table gives null, so check the result before making a string of it; other
    // results are literals that need no freeing.
    return nullptr;
}

int8_t VectorKindFromTypeName(const std::string& name) {
    for (const TKindName& k : kKindNames) {
        if (name == k.name) return k.kind;
    }
    return TMangaVectorProp::kNone;
}

}  // namespace tavu
