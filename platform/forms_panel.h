// Containers: a panel (raised bevel, optional centred caption) and a group box with its title. Both keep
// a retained picture, so paint boxes on them draw there.
#pragma once

#include "platform/forms_control.h"

namespace platform {

enum class TBevelCut : uint8_t { None, Lowered, Raised };

class TPanel : public TWinControl {
public:
    TPanel(TWinControl* parent, std::string name);
    void SetBevelOuter(TBevelCut cut);
    void SetBevelInner(TBevelCut cut);
    void DoPaint() override;
    // The bevels and the caption.
    bool DrawsWhenPainted() const override { return true; }
    QWidget* ContainerWidget() const override { return widget_; }

protected:
    void ApplyCaption() override { Invalidate(); }

private:
    TBevelCut outer_ = TBevelCut::Raised;
    TBevelCut inner_ = TBevelCut::None;
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(TWinControl* parent, std::string name);

protected:
    void ApplyCaption() override;
};

}  // namespace platform
