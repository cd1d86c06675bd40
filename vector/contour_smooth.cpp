#include "vector/contour_smooth.h"

#include <cmath>

#include "image/safe_math.h"
#include "vector/direction_angle.h"

namespace tavu {

namespace {

// The contour as a ring of linked points, so that removing one costs no shifting. Both passes
// that remove points restart their scan from the start of the list after every removal; the ring
// keeps track of how far the list before the removed point is unchanged, so the scan resumes
// where the first removable point can be and removes exactly the points, in exactly the order, of
// a scan from the start.
class CContourRing {
public:
    explicit CContourRing(const std::vector<CVector2<double>>& points)
        : pts_(points), prev_(points.size()), next_(points.size()), count_(int64_t(points.size())) {
        const int64_t n = count_;
        for (int64_t i = 0; i < n; ++i) {
            prev_[size_t(i)] = (i + n - 1) % n;
            next_[size_t(i)] = (i + 1) % n;
        }
    }

    int64_t Count() const { return count_; }
    int64_t Head() const { return head_; }
    int64_t Prev(int64_t node) const { return prev_[size_t(node)]; }
    int64_t Next(int64_t node) const { return next_[size_t(node)]; }
    CVector2<double>& At(int64_t node) { return pts_[size_t(node)]; }

    void Remove(int64_t node) {
        --count_;
        if (count_ == 0) {
            head_ = -1;
            return;
        }
        const int64_t p = prev_[size_t(node)], q = next_[size_t(node)];
        next_[size_t(p)] = q;
        prev_[size_t(q)] = p;
        if (node == head_) head_ = q;
    }

    void Store(std::vector<CVector2<double>>& out) const {
        out.clear();
        out.reserve(size_t(count_));
        int64_t node = head_;
        for (int64_t k = 0; k < count_; ++k) {
            out.push_back(pts_[size_t(node)]);
            node = next_[size_t(node)];
        }
    }

private:
    std::vector<CVector2<double>> pts_;
    std::vector<int64_t> prev_;
    std::vector<int64_t> next_;
    int64_t head_ = 0;
    int64_t count_;
};

bool IsWhole(double v) {
    return FractionalPart(v) == 0;
}

// 1 when |dy| >= |dx| between a and b, else 0.
int32_t AxisBetween(const CVector2<double>& a, const CVector2<double>& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::fabs(dy) >= std::fabs(dx) ? 1 : 0;
}

bool IsCollinear(CContourRing& ring, int64_t node) {
    const CVector2<double>& p = ring.At(ring.Prev(node));
    const CVector2<double>& q = ring.At(ring.Next(node));
    const CVector2<double>& c = ring.At(node);
    if ((p.x == c.x && c.x == q.x) || (p.y == c.y && c.y == q.y)) return true;
    return (p.x + q.x) * 0.5 == c.x && (p.y + q.y) * 0.5 == c.y;
}

// Merges node with its successor when they qualify; true when it did.
bool TryMerge(CContourRing& ring, int64_t node) {
    const int64_t other = ring.Next(node);
    CVector2<double>& a = ring.At(node);
    const CVector2<double>& b = ring.At(other);
    if (!IsWhole(a.x) || !IsWhole(a.y) || !IsWhole(b.x) || !IsWhole(b.y)) return false;
    if (ring.Count() <= 3) return false;
    const int32_t axis =
        AxisBetween(ring.At(ring.Prev(ring.Prev(node))), ring.At(ring.Next(ring.Next(node))));
    if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) != 1) return false;
    if (axis == 1) {
        a.x = (a.x + b.x) * 0.5;
    } else {
        a.y = (a.y + b.y) * 0.5;
    }
    ring.Remove(other);
    return true;
}

double DegreesBetween(double a, double b) {
    return std::fabs(a - b) * (1 / 6.283185307179586) * 360;
}

}  // namespace

int32_t DominantAxis(const std::vector<CVector2<double>>& points, int32_t i) {
    const int64_t n = int64_t(points.size());
    if (n <= 3) return -1;
    const CVector2<double>& a = points[size_t(((i - 2) % n + n) % n)];
    const CVector2<double>& b = points[size_t(((i + 2) % n + n) % n)];
    return AxisBetween(a, b);
}

int32_t RemoveCollinearPoints(std::vector<CVector2<double>>& points) {
    if (points.size() < 4) return 0;
    CContourRing ring(points);
    int32_t removed = 0;
    int64_t node = ring.Head(), pos = 0;
    // After the last point goes, only the first point's predecessor has changed among the points
    // before it: the scan looks at the first point again and then jumps back to the new last one.
    int64_t jumpNode = -1, jumpPos = 0;
    while (pos < ring.Count()) {
        if (!IsCollinear(ring, node)) {
            if (pos == 0 && jumpNode >= 0 && jumpPos > 0) {
                node = jumpNode;
                pos = jumpPos;
            } else {
                node = ring.Next(node);
                ++pos;
            }
            jumpNode = -1;
            continue;
        }
        const int64_t before = ring.Prev(node), countBefore = ring.Count();
        ring.Remove(node);
        ++removed;
        jumpNode = -1;
        if (ring.Count() == 0) break;
        if (pos == 0) {
            node = ring.Head();
        } else if (pos == countBefore - 1) {
            jumpNode = before;
            jumpPos = pos - 1;
            node = ring.Head();
            pos = 0;
        } else {
            // Only the point before the removed one has a new neighbour.
            node = before;
            --pos;
        }
    }
    ring.Store(points);
    return removed;
}

int32_t MergeUnitSteps(std::vector<CVector2<double>>& points) {
    if (points.size() < 4) return 0;
    CContourRing ring(points);
    int32_t merges = 0;
    int64_t node = ring.Head(), pos = 0;
    while (pos < ring.Count()) {
        const int64_t countBefore = ring.Count();
        if (!TryMerge(ring, node)) {
            node = ring.Next(node);
            ++pos;
            continue;
        }
        ++merges;
        // A merge changes the point and removes its successor, which changes what the points up to
        // two before see. Near the end of the list the change also reaches round to the first
        // points, so the scan starts again from the start there.
        if (pos >= countBefore - 3 || pos < 2) {
            node = ring.Head();
            pos = 0;
        } else {
            node = ring.Prev(ring.Prev(node));
            pos -= 2;
        }
    }
    ring.Store(points);
    return merges;
}

void SmoothContour(std::vector<CVector2<double>>& points, double thresholdDegrees) {
    const size_t n = points.size();
    if (n <= 3) return;
    const std::vector<CVector2<double>> old = points;
    auto at = [&](size_t i, int delta) -> const CVector2<double>& {
        return old[(i + n + size_t(int64_t(delta) + int64_t(n))) % n];
    };
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& p = old[i];
        const double d1 = DegreesBetween(DirectionAngle(at(i, -1), p), DirectionAngle(p, at(i, 1)));
        const double d2 = DegreesBetween(DirectionAngle(at(i, -2), p), DirectionAngle(p, at(i, 2)));
        if (d1 >= 88 || d2 >= thresholdDegrees) continue;
        const CVector2<double>& a = at(i, -1);
        const CVector2<double>& b = at(i, 1);
        points[i] = CVector2<double>(0.3333 * a.x + 0.3334 * p.x + 0.3333 * b.x,
                                     0.3333 * a.y + 0.3334 * p.y + 0.3333 * b.y);
    }
}

}  // namespace tavu
