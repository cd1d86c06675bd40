// Scroll bars of lists and pictures. The page is set as the window system holds it (no range check
// can refuse it). The user can move to Max - page + 1, while the program's own positions stop at
// Max - page: for a list the page is one pixel taller than the visible height, so both end at the
// same place.
#pragma once

#include <cstdint>

namespace platform {
class TScrollBar;
}

namespace tavu {

// A list of count items of itemSize pixels shown in visible pixels: when it does not fit, Max =
// count x itemSize, SmallChange = itemSize / 3, LargeChange = itemSize, page = visible + 1, enabled;
// otherwise Position 0 and disabled.
void SetScrollBarRange(platform::TScrollBar* bar, int32_t count, int32_t itemSize, int32_t visible);
// A picture of total pixels shown in visible pixels: when visible < total, Max = total,
// SmallChange 16, LargeChange 32, page = visible, enabled; otherwise Position 0 and disabled.
void SetScrollBarPixelRange(platform::TScrollBar* bar, int32_t visible, int32_t total);
int32_t GetScrollBarPage(const platform::TScrollBar* bar);
// An enabled bar whose Position lies past Max - page is moved back there.
void ClampScrollBarPosition(platform::TScrollBar* bar);
// On an enabled bar: Position = the smaller of position and Max - page. A disabled bar is left alone.
void SetScrollBarPosition(platform::TScrollBar* bar, int32_t position);

}  // namespace tavu
