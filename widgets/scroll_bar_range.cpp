/*
 * Sets up a scroll bar from the sizes of the content and the visible area, and holds later
 * positions to that range. The bar itself is the only state: the range functions store maximum and
 * page in it, and the position functions read them back, so a range has to be set first. A
 * disabled bar means everything fits, and its position is then left alone.
 */
#include "widgets/scroll_bar_range.h"

#include <algorithm>

#include "platform/forms_scroll_bar.h"

namespace tavu {

namespace {

// Sizes of very long lists are held at the largest position a bar can take.
int32_t ClampToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t LastProgramPosition(const platform::TScrollBar* bar) {
    return ClampToInt32(int64_t(bar->Max()) - bar->RawPage());
}

}  // namespace

void SetScrollBarRange(platform::TScrollBar* bar, int32_t count, int32_t itemSize, int32_t visible) {
    if (!bar) return;
    // The product is taken in 64 bits: 100,000,000 items of 30 pixels would overflow 32.
    const int64_t total = int64_t(count) * itemSize;
    if (total > visible) {
        bar->SetMax(ClampToInt32(total));
        bar->SetSmallChange(itemSize / 3);
        bar->SetLargeChange(itemSize);
        // Ten items of 20 over 100 visible give maximum 200 and page 101, so LastProgramPosition
        // is 99. GetScrollBarPage returns this page, not visible.
        bar->SetRawPage(ClampToInt32(int64_t(visible) + 1));
        bar->SetEnabled(true);
    } else {
        bar->SetPosition(0);
        bar->SetEnabled(false);
    }
}

void SetScrollBarPixelRange(platform::TScrollBar* bar, int32_t visible, int32_t total) {
    if (!bar) return;
    if (visible < total) {
        bar->SetMax(total);
        bar->SetSmallChange(16);
        bar->SetLargeChange(32);
        bar->SetRawPage(visible);
        bar->SetEnabled(true);
    } else {
        bar->SetPosition(0);
        bar->SetEnabled(false);
    }
}

int32_t GetScrollBarPage(const platform::TScrollBar* bar) {
    return bar ? bar->RawPage() : 0;
}

void ClampScrollBarPosition(platform::TScrollBar* bar) {
    if (!bar || !bar->Enabled()) return;
    const int32_t last = LastProgramPosition(bar);
    if (bar->Position() > last) bar->SetPosition(last);
}

void SetScrollBarPosition(platform::TScrollBar* bar, int32_t position) {
    if (!bar || !bar->Enabled()) return;
    // Only the upper end is held here; a negative position is handed to the bar as it is.
    bar->SetPosition(std::min(position, LastProgramPosition(bar)));
}

}  // namespace tavu
