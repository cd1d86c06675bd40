// A page control and its tab sheets. The user's change of page fires OnChange; setting ActivePage from
// code does not. A sheet's caption is the text of its tab.
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TTabSheet;

class TPageControl : public TWinControl {
public:
    TPageControl(TWinControl* parent, std::string name);
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The tabs share the control's width in one row, without scroll arrows: their margins are
    // narrowed and, only if that is not enough, their captions shortened, so every tab shows.
    void SetTabsFitWidth(bool fit);
    // The width the page control needs to show every tab with its whole caption in one row.
    int TabsWidth() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    friend class TTabSheet;
    std::vector<TTabSheet*> sheets_;
};

class TTabSheet : public TWinControl {
public:
    TTabSheet(TPageControl* pageControl, std::string name);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pages_; }
    int PageIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool visible);

protected:
    void ApplyCaption() override;

private:
    TPageControl* pages_;
    bool tabVisible_ = true;
};

}  // namespace platform
