// Building blocks of the quad fills, which draw a source rectangle through its four transformed
// corners: the vertex list with source coordinates, its edge list, and the crossing of an edge
// with a sample line with the source position interpolated along it. A quad fill joins each
// vertex to the next and the last to the first, takes the first two crossings of each row's
// sample line y + 0.5, orders them by x and steps the source position across the row.
#pragma once

#include <cstdint>

namespace tavu {

struct TQuadVertex {
    double x, y;  // destination position
    double u, v;  // source position
};

struct TQuadVertices {
    int32_t count = 0;
    TQuadVertex vertices[4];
};

struct TQuadEdges {
    struct TEdge {
        const TQuadVertex* first;
        const TQuadVertex* second;
    };
    int32_t count = 0;
    TEdge edges[4];
};

// Appends a vertex; false, with the list unchanged, when it already holds 4.
bool AddQuadVertex(TQuadVertices* list, double x, double y, double u, double v);
// Position of vertex i; false, with x and y untouched, for an index outside the list.
bool GetQuadVertex(const TQuadVertices& list, double* x, double* y, int32_t index);
void ClearQuadList(TQuadVertices* list);
void ClearQuadList(TQuadEdges* list);

// Appends the edge; one edge per vertex, so a fifth is refused with false.
bool AddQuadEdge(TQuadEdges* list, const TQuadVertex* first, const TQuadVertex* second);
// The two vertices of edge i; false, with the outputs untouched, for an index outside the list.
bool GetQuadEdge(const TQuadEdges& list, const TQuadVertex** first, const TQuadVertex** second,
                 int32_t index);
// The crossing of edge i with the sample line y + kScanlineOffset, with u and v interpolated
// along the edge. Counted half-open like the polygon sides: from the top end (included) to the
// bottom end (excluded). False for a horizontal edge, a missed edge or an index outside the list.
bool GetQuadEdgeAtScanline(const TQuadEdges& list, int32_t index, double y, double* x, double* u, double* v);

}  // namespace tavu
