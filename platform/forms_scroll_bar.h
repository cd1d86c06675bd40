// A scroll bar. Position lies in Min..Max; setting it to a new value fires OnChange. The user moves the
// thumb from Min to Max - page + 1 (Max when the page is 0); every user action fires OnScroll (which may
// change the new position) and then OnChange. A page click moves by LargeChange, whatever the page is.
#pragma once

#include <functional>

#include "platform/forms_range_control.h"

namespace platform {

enum TScrollCode : uint8_t {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scPosition = 4,
    scTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8
};

class TScrollBar : public TRangeControl {
public:
    TScrollBar(TWinControl* parent, std::string name, bool vertical = false);
    void SetMin(int v);
    void SetMax(int v);
    void SetPosition(int v);
    void SetParams(int position, int min, int max);
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    void SetSmallChange(int v) { smallChange_ = v; }
    void SetLargeChange(int v) { largeChange_ = v; }
    // The page as a property: ignored when it does not fit the range (Max - Min + 1).
    int PageSize() const { return page_; }
    void SetPageSize(int page);
    // The page as the window system holds it, set without a range check.
    int RawPage() const { return page_; }
    void SetRawPage(int page);

    // Highest position the user can reach.
    int UserMax() const;

    // A user action on the bar (what the toolkit's arrows, track and thumb call).
    void UserScroll(TScrollCode code, int trackPosition = 0);

    TNotifyEvent OnChange;
    std::function<void(TObject* sender, TScrollCode code, int& scrollPos)> OnScroll;

private:
    void Show();
    int smallChange_ = 1;
    int largeChange_ = 1;
    int page_ = 0;
};

}  // namespace platform
