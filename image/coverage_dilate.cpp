#include "image/coverage_dilate.h"

#include <algorithm>
#include <vector>

#include "image/image8.h"

namespace tavu {

namespace {

// Sliding maximum of a run of n values with a window reaching `radius` either side, the values
// outside the run counting as 0: the window splits into blocks of its own length, within which a
// running maximum from the left and one from the right answer any window with two lookups.
class CSlidingMax {
public:
    void Run(const uint8_t* in, int32_t n, int32_t radius, uint8_t* out) {
        const int64_t k = int64_t(radius) * 2 + 1;
        const int64_t padded = n + int64_t(radius) * 2;
        const int64_t len = (padded + k - 1) / k * k;
        line_.assign(size_t(len), 0);
        std::copy(in, in + n, line_.begin() + radius);
        fromLeft_.resize(size_t(len));
        fromRight_.resize(size_t(len));
        for (int64_t b = 0; b < len; b += k) {
            uint8_t m = 0;
            for (int64_t i = b; i < b + k; ++i) fromLeft_[size_t(i)] = m = std::max(m, line_[size_t(i)]);
            m = 0;
            for (int64_t i = b + k - 1; i >= b; --i)
                fromRight_[size_t(i)] = m = std::max(m, line_[size_t(i)]);
        }
        // The window of output x covers padded positions x .. x + k - 1.
        for (int32_t x = 0; x < n; ++x) {
            out[x] = std::max(fromRight_[size_t(x)], fromLeft_[size_t(x + k - 1)]);
        }
    }

private:
    std::vector<uint8_t> line_, fromLeft_, fromRight_;
};

}  // namespace

bool DilateCoverage(const CImage8& source, int32_t radius, CImage8* out) {
    if (!out || !source.pixels) return false;
    const int32_t w = source.width, h = source.height;
    if (radius <= 0) return out == &source || out->Copy(source);
    // The radius never needs to reach past the image: clamping keeps the padded runs small.
    radius = std::min<int32_t>(radius, std::max(w, h));
    CImage8 across(w, h);
    if (!across.pixels) return false;
    CSlidingMax slide;
    for (int32_t y = 0; y < h; ++y)
        slide.Run(source.pixels + source.RowOffset(y), w, radius, across.pixels + across.RowOffset(y));
    if (out != &source && !out->Resize(w, h)) return false;
    std::vector<uint8_t> column(static_cast<size_t>(h)), grown(static_cast<size_t>(h));
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) column[size_t(y)] = across.pixels[across.RowOffset(y) + x];
        slide.Run(column.data(), h, radius, grown.data());
        for (int32_t y = 0; y < h; ++y) out->pixels[out->RowOffset(y) + x] = grown[size_t(y)];
    }
    return true;
}

void CImage8::MaxFilter(int32_t r, TProgressCallback progress) {
    DilateCoverage(*this, r, this);
    ReportProgressPercent(progress, 50);
    ReportProgressPercent(progress, 100);
}

}  // namespace tavu
