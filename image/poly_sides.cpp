/*
 * Keeps the list of polygon sides for the scan converters, which add sides, copy those near a band
 * of rows, compute slopes and then take crossings.
 */
#include "image/poly_sides.h"

#include <algorithm>
#include <cmath>

namespace tavu {

void CPolySides::Clear() {
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<TPolySide>().swap(sides);
}

bool CPolySides::AddSide(const CVector2<double>* p0, const CVector2<double>* p1) {
    TPolySide side;
    side.p0 = p0;
    side.p1 = p1;
    sides.push_back(side);
    return true;
}

void CPolySides::ComputeSlopes() {
    for (TPolySide& s : sides) {
        const double dx = s.p1->x - s.p0->x;
        const double dy = s.p1->y - s.p0->y;
        s.mostlyHorizontal = std::fabs(dx) > std::fabs(dy);
        // Direction does not matter: (0, 0) to (4, 8) and its reverse both give 0.5.
        s.dxdy = dy != 0 ? dx / dy : 0;
        s.downward = s.p1->y > s.p0->y;
    }
}

void CPolySides::SelectSidesInBand(CPolySides* target, double y, double h) const {
    const double bottom = y + h;
    for (const TPolySide& s : sides) {
        const double a = s.p0->y, b = s.p1->y;
        // Also takes a side that passes right through, such as -5 to 40 for the band 0 to 16.
        if ((y <= a && b <= bottom) || (y <= b && a <= bottom)) target->sides.push_back(s);
    }
}

bool CPolySides::GetXAtScanline(int32_t i, double y, double* x) const {
    if (i < 0 || size_t(i) >= sides.size()) return false;
    return CrossAt(sides[size_t(i)], y + kScanlineOffset, x);
}

}  // namespace tavu
