/*
 * Splits what b leaves of a into rectangles, choosing the split by which corners of b fall inside
 * a. Early exits deal with an empty b, equal rectangles and no overlap, so the corner tests can
 * assume that the two overlap. Each later branch appends strips of a that meet at b's edges
 * without overlapping, and reports its case in *code.
 */
#include "image/rect_subtract.h"

namespace tavu {

namespace {

// Edges in 64 bits: a rectangle near the 32-bit limits must not wrap.
struct Edges {
    int64_t l, t, r, b;
    explicit Edges(const NRECT& n) : l(n.x), t(n.y), r(n.Right()), b(n.Bottom()) {}
    bool Contains(int64_t px, int64_t py) const { return l <= px && px < r && t <= py && py < b; }
};

NRECT Piece(int64_t x, int64_t y, int64_t w, int64_t h) {
    return NRECT(int32_t(x), int32_t(y), int32_t(w), int32_t(h));
}

}  // namespace

bool SubtractRect(const NRECT& a, const NRECT& b, std::vector<NRECT>* pieces, int32_t* code) {
    if (b.IsEmpty()) {
        pieces->push_back(a);
        *code = 0;
        return true;
    }
    // Without this exit equal rectangles would reach the c1 branch, as only the top-left corner
    // counts as inside, and yield two zero-sized pieces.
    if (a.Equals(b)) {
        *code = 1;
        return false;
    }
    const Edges A(a), B(b);
    // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
    if (B.l >= A.r || B.t >= A.b || A.l >= B.r || A.t >= B.b) {
        pieces->push_back(a);
        *code = 2;
        return true;
    }
    // A corner on a's right or bottom edge counts as outside: with a = (0, 0, 10, 10) and b = (5,
    // 2, 5, 4) only c1 and c3 hold.
    const bool c1 = A.Contains(B.l, B.t), c2 = A.Contains(B.r, B.t);
    const bool c3 = A.Contains(B.l, B.b), c4 = A.Contains(B.r, B.b);
    const int64_t aw = a.width, ah = a.height;
    // All candidates are built up front, and those that do not suit the case may have negative
    // extents; a branch may use only pieces whose edges its corner test has settled.
    const NRECT top = Piece(A.l, A.t, aw, B.t - A.t);
    const NRECT bottom = Piece(A.l, B.b, aw, A.b - B.b);
    const NRECT left = Piece(A.l, A.t, B.l - A.l, ah);
    const NRECT right = Piece(B.r, A.t, A.r - B.r, ah);
    const NRECT leftLower = Piece(A.l, B.t, B.l - A.l, A.b - B.t);
    const NRECT rightLower = Piece(B.r, B.t, A.r - B.r, A.b - B.t);
    const NRECT leftUpper = Piece(A.l, A.t, B.l - A.l, B.b - A.t);
    const NRECT rightUpper = Piece(B.r, A.t, A.r - B.r, B.b - A.t);
    const NRECT aboveRight = Piece(B.l, A.t, A.r - B.l, B.t - A.t);
    const NRECT belowRight = Piece(B.l, B.b, A.r - B.l, A.b - B.b);
    const NRECT aboveLeft = Piece(A.l, A.t, B.r - A.l, B.t - A.t);
    const NRECT belowLeft = Piece(A.l, B.b, B.r - A.l, A.b - B.b);

    auto add = [pieces](std::initializer_list<NRECT> list) { pieces->insert(pieces->end(), list); };
    // The tests run from four corners to two to one, because a single-corner test would also match
    // the larger cases.
    if (c1 && c2 && c3 && c4) {
        add({a});
        *code = 3;
    } else if (c1 && c2) {
        add({top, leftLower, rightLower});
        *code = 4;
    } else if (c3 && c4) {
        add({bottom, leftUpper, rightUpper});
        *code = 4;
    } else if (c1 && c3) {
        add({left, aboveRight, belowRight});
        *code = 4;
    } else if (c2 && c4) {
        add({right, aboveLeft, belowLeft});
        *code = 4;
    } else if (c1) {
        add({top, leftLower});
        *code = 5;
    } else if (c3) {
        add({bottom, leftUpper});
        *code = 5;
    } else if (c2) {
        add({top, rightLower});
        *code = 5;
    } else if (c4) {
        add({bottom, rightUpper});
        *code = 5;
    } else if (A.t < B.t || B.b < A.b) {
        if (A.t < B.t) add({top});
        if (B.b < A.b) add({bottom});
        *code = 6;
    } else if (A.l < B.l || B.r < A.r) {
        if (A.l < B.l) add({left});
        if (B.r < A.r) add({right});
        *code = 6;
    } else {
        add({a});
        *code = 7;
    }
    return true;
}

}  // namespace tavu
