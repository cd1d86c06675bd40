/*
 * Keeps up to four corners and four edges in fixed arrays and finds where an edge meets a row's
 * sample line. Edges point at vertices rather than copy them, so the vertex list has to stay in
 * place while its edges are used.
 */
#include "image/quad_list.h"

#include "image/poly_sides.h"

namespace tavu {

bool AddQuadVertex(TQuadVertices* list, double x, double y, double u, double v) {
    if (list->count >= 4) return false;
    list->vertices[list->count++] = {x, y, u, v};
    return true;
}

bool GetQuadVertex(const TQuadVertices& list, double* x, double* y, int32_t index) {
    if (index < 0 || index >= list.count) return false;
    *x = list.vertices[index].x;
    *y = list.vertices[index].y;
    return true;
}

void ClearQuadList(TQuadVertices* list) {
    // Old entries stay in the array; the count alone decides which indexes are valid.
    list->count = 0;
}
void ClearQuadList(TQuadEdges* list) {
    list->count = 0;
}

bool AddQuadEdge(TQuadEdges* list, const TQuadVertex* first, const TQuadVertex* second) {
    if (list->count >= 4) return false;
    list->edges[list->count++] = {first, second};
    return true;
}

bool GetQuadEdge(const TQuadEdges& list, const TQuadVertex** first, const TQuadVertex** second,
                 int32_t index) {
    if (index < 0 || index >= list.count) return false;
    *first = list.edges[index].first;
    *second = list.edges[index].second;
    return true;
}

bool GetQuadEdgeAtScanline(const TQuadEdges& list, int32_t index, double y, double* x, double* u, double* v) {
    if (index < 0 || index >= list.count) return false;
    const TQuadVertex* a = list.edges[index].first;
    const TQuadVertex* b = list.edges[index].second;
    if (a->y == b->y) return false;
    const double c = y + kScanlineOffset;
    // Sorted by y, so an edge gives the same crossing whichever way it was drawn.
    const TQuadVertex* top = a->y < b->y ? a : b;
    const TQuadVertex* bottom = a->y < b->y ? b : a;
    if (!(top->y <= c && c < bottom->y)) return false;
    if (c == top->y) {
        *x = top->x;
        *u = top->u;
        *v = top->v;
        return true;
    }
    // For an edge from (10, 2.5) to (18, 10.5) with u from 0 to 100, c = 4.5 gives t = 0.25, x =
    // 12 and u = 25.
    const double t = (c - top->y) / (bottom->y - top->y);
    *x = top->x + (bottom->x - top->x) * t;
    *u = top->u + (bottom->u - top->u) * t;
    *v = top->v + (bottom->v - top->v) * t;
    return true;
}

}  // namespace tavu
