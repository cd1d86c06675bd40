#include "app/tool_window_layout.h"

#include <algorithm>
#include <vector>

#include "widgets/tool_window.h"

namespace tavu {

namespace {

// The windows that belong together, each group from the top of a column of its own.
const std::vector<std::vector<TToolWindowSlot>>& Groups() {
    static const std::vector<std::vector<TToolWindowSlot>> groups = {
        {kToolNavi, kToolAlign, kToolControl, kToolLayer},
        {kToolColor, kToolPalette, kToolBrushControl, kToolBrush, kToolObject},
        {kToolToolbar}};
    return groups;
}

struct TColumn {
    int32_t width = 0;
    int32_t height = 0;  // of the windows in it, with the gaps below each
    std::vector<TToolWindowSlot> slots;
};

class TPacker {
public:
    TPacker(const NRECT& area, const NRECT sizes[]) : area_(area), sizes_(sizes) {}

    bool Present(TToolWindowSlot s) const { return sizes_[s].width > 0 && sizes_[s].height > 0; }
    bool Fits(const TColumn& c, TToolWindowSlot s) const { return c.height + sizes_[s].height <= area_.height; }

    // A new column at the left of the others, while the area has the width for it; else the
    // shortest column, which the window then makes run past the bottom.
    TColumn& NewColumn(TToolWindowSlot s) {
        if (columns_.empty() || usedWidth_ + kToolWindowGap + sizes_[s].width <= area_.width) {
            usedWidth_ += columns_.empty() ? 0 : kToolWindowGap;  // and the window's width when it goes in
            return columns_.emplace_back();
        }
        return *std::min_element(columns_.begin(), columns_.end(),
                                 [](const TColumn& a, const TColumn& b) { return a.height < b.height; });
    }
    void Put(TColumn& c, TToolWindowSlot s) {
        if (sizes_[s].width > c.width) {
            usedWidth_ += sizes_[s].width - c.width;
            c.width = sizes_[s].width;
        }
        c.height += sizes_[s].height + kToolWindowGap;
        c.slots.push_back(s);
    }
    // Each group from the top of a new column, on in further columns where it does not fit.
    void PackGroups() {
        for (const auto& group : Groups()) {
            TColumn* into = nullptr;
            for (TToolWindowSlot s : group) {
                if (!Present(s)) continue;
                if (!into || !Fits(*into, s)) into = &NewColumn(s);
                Put(*into, s);
            }
        }
    }
    // The tallest first, each into the first column with room below what it holds.
    void PackTallestFirst() {
        std::vector<TToolWindowSlot> order;
        for (const auto& group : Groups())
            for (TToolWindowSlot s : group)
                if (Present(s)) order.push_back(s);
        std::stable_sort(order.begin(), order.end(),
                         [&](TToolWindowSlot a, TToolWindowSlot b) { return sizes_[a].height > sizes_[b].height; });
        for (TToolWindowSlot s : order) {
            auto it = std::find_if(columns_.begin(), columns_.end(), [&](const TColumn& c) { return Fits(c, s); });
            Put(it != columns_.end() ? *it : NewColumn(s), s);
        }
    }
    const std::vector<TColumn>& Columns() const { return columns_; }

private:
    NRECT area_;
    const NRECT* sizes_;
    std::vector<TColumn> columns_;
    int32_t usedWidth_ = 0;
};

}  // namespace

namespace {

// The layout of the windows at these sizes, in as few columns as the two ways of packing give.
std::vector<TColumn> Pack(const NRECT& area, const NRECT sizes[]) {
    TPacker grouped(area, sizes), tallestFirst(area, sizes);
    grouped.PackGroups();
    tallestFirst.PackTallestFirst();
    return tallestFirst.Columns().size() < grouped.Columns().size() ? tallestFirst.Columns() : grouped.Columns();
}

// Whether the columns stand inside the area.
bool Fit(const NRECT& area, const std::vector<TColumn>& columns) {
    int32_t width = 0;
    for (const TColumn& c : columns) {
        // The height counts the gap under each window; the last one needs none.
        if (c.height - kToolWindowGap > area.height) return false;
        width += c.width + kToolWindowGap;
    }
    return width - kToolWindowGap <= area.width;
}

}  // namespace

TToolWindowLayout LayOutToolWindows(const NRECT& area, const NRECT sizes[kToolWindowCount], const int32_t* lowest) {
    NRECT taken[kToolWindowCount];
    std::copy(sizes, sizes + kToolWindowCount, taken);
    std::vector<TColumn> columns = Pack(area, taken);
    // Too little room: the tallest window that may be made lower loses an eighth of its height (a
    // few pixels at least), until the windows fit or none may be made lower.
    while (lowest && !Fit(area, columns)) {
        int tallest = -1;
        for (int s = 0; s < kToolWindowCount; ++s)
            if (taken[s].width > 0 && taken[s].height > lowest[s] &&
                (tallest < 0 || taken[s].height > taken[tallest].height))
                tallest = s;
        if (tallest < 0) break;
        taken[tallest].height = std::max(lowest[tallest], taken[tallest].height - std::max(8, taken[tallest].height / 8));
        columns = Pack(area, taken);
    }

    TToolWindowLayout out;
    int32_t right = int32_t(area.Right());
    for (const TColumn& c : columns) {
        int32_t y = area.y;
        for (TToolWindowSlot s : c.slots) {
            out.windows[s] = NRECT(right - taken[s].width, y, taken[s].width, taken[s].height);
            y += taken[s].height + kToolWindowGap;
        }
        right -= c.width + kToolWindowGap;
    }
    out.free = NRECT(area.x, area.y, std::max(0, right - area.x), area.height);
    return out;
}

}  // namespace tavu
