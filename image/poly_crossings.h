// The crossings of one sample line with a polygon's sides, gathered by the scan converters and
// the point-in-polygon test. The first 256 live in the record itself, so an ordinary row costs
// no allocation; a line that crosses more sides (a complex outline, a star of many spikes) grows
// into the heap instead of losing its row.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/poly_sides.h"

namespace tavu {

struct TPolyCrossing {
    double x;
    // +1 for a side running downward, -1 otherwise: the side's share of the winding number.
    int32_t winding;
};

class CPolyCrossings {
public:
    static constexpr int32_t kLocalCapacity = 256;

    CPolyCrossings() = default;
    CPolyCrossings(const CPolyCrossings&) = delete;
    CPolyCrossings& operator=(const CPolyCrossings&) = delete;

    int32_t Count() const { return count_; }
    const TPolyCrossing& operator[](int32_t i) const { return data_[i]; }

    // Every crossing of the sides with the sample line y (kScanlineOffset is added here), in
    // side order; replaces what was held.
    void Collect(const CPolySides& sides, double y) {
        count_ = 0;
        const double c = y + kScanlineOffset;
        for (const CPolySides::TPolySide& side : sides.sides) {
            double x;
            if (CPolySides::CrossAt(side, c, &x)) Add(x, side.downward ? 1 : -1);
        }
    }

    // Ascending x; the winding shares travel with their x. The order among equal x does not
    // matter to any rule: the spans between them are empty.
    void Sort() {
        std::sort(data_, data_ + count_,
                  [](const TPolyCrossing& a, const TPolyCrossing& b) { return a.x < b.x; });
    }

private:
    void Add(double x, int32_t winding) {
        if (count_ == capacity_) Grow();
        // A side far beyond the double range can give NaN; it sorts last and is clipped away.
        if (x != x) x = 1e300;
        data_[count_++] = {x, winding};
    }

    void Grow() {
        std::vector<TPolyCrossing> bigger(size_t(capacity_) * 2);
        std::copy(data_, data_ + count_, bigger.begin());
        heap_.swap(bigger);
        data_ = heap_.data();
        capacity_ = int32_t(heap_.size());
    }

    TPolyCrossing local_[kLocalCapacity];
    std::vector<TPolyCrossing> heap_;
    TPolyCrossing* data_ = local_;
    int32_t capacity_ = kLocalCapacity;
    int32_t count_ = 0;
};

}  // namespace tavu
