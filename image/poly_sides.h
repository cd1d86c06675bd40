// Polygon edge table for scan conversion: one record per side, with the slope that finds where
// the side crosses a horizontal sample line. The polygon fills of every depth (plain images here,
// tile grids in the fill commands, the brush engine and the scripts) build their row loops on it.
//
// A side refers to the caller's points: the point list must stay alive and must not be
// reallocated while sides refer to it.
#pragma once

#include <cstdint>
#include <vector>

#include "image/vector2.h"

namespace tavu {

// Every sample line lies this far below its nominal position, off the whole, half and eighth
// pixel positions where vertices usually lie.
constexpr double kScanlineOffset = 0.00123456789;

// What the scan converters of plain images and of 8-bit tile grids share: the rows between band
// selections (each row tests only the sides that reach its band), the sample lines per row of an
// antialiased fill, and the remembered end of the seam rule before any interval of a sample line
// is filled.
inline constexpr int32_t kPolyBandRows = 16;
inline constexpr int32_t kPolySubRows = 4;
inline constexpr double kPolyNoSeam = -999.9;

class CPolySides {
public:
    struct TPolySide {
        const CVector2<double>* p0;
        const CVector2<double>* p1;
        // Change of x per unit of y; 0 for a horizontal side.
        double dxdy = 0;
        // |dx| > |dy|.
        bool mostlyHorizontal = false;
        // p1 lies below p0 (y grows downward): the side's winding direction.
        bool downward = false;
    };

    // Kept in the order the sides were added; nothing sorts them.
    std::vector<TPolySide> sides;

    CPolySides() = default;
    ~CPolySides() { Clear(); }

    // Removes every side and releases the storage.
    void Clear();
    // Appends a side from p0 to p1 with no slope yet; true.
    bool AddSide(const CVector2<double>* p0, const CVector2<double>* p1);
    // Fills dxdy, mostlyHorizontal and downward of every side; needed before any crossing is taken.
    void ComputeSlopes();
    // Appends to the target, in list order, every side whose y range meets the closed band
    // [y, y + h]. Horizontal sides are taken too; they never cross.
    void SelectSidesInBand(CPolySides* target, double y, double h) const;
    // x where side i crosses the sample line y + kScanlineOffset; false for a horizontal side, a
    // missed side or an index outside the list.
    bool GetXAtScanline(int32_t i, double y, double* x) const;

    // The crossing rule shared by every scan converter; the slopes must have been computed. A side counts
    // where its top end lies on or above the sample line and its bottom end strictly below it (half-open), so
    // a sample line through a vertex meets exactly one of the two sides that continue there, and a closed
    // polygon always gives an even number of crossings.
    static bool CrossAt(const TPolySide& side, double c, double* x) {
        const CVector2<double>* top = side.downward ? side.p0 : side.p1;
        const CVector2<double>* bottom = side.downward ? side.p1 : side.p0;
        if (!(top->y <= c && c < bottom->y)) return false;  // also a horizontal side, and NaN
        *x = (c - top->y) * side.dxdy + top->x;
        return true;
    }
};

}  // namespace tavu
