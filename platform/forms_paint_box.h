// A paint box: a rectangle of its parent's picture. Its canvas draws into the parent's surface, offset
// to the box and clipped to it; OnPaint runs when the parent is repainted. Hidden or disabled, it lets
// the mouse through to its parent (forms drive controls drawn at hidden paint boxes that way).
#pragma once

#include "platform/forms_control.h"

namespace platform {

class TPaintBox : public TControl {
public:
    TPaintBox(TWinControl* parent, std::string name);
    ~TPaintBox() override;
    TCanvas* Canvas();
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void Invalidate() override;
    void Repaint() override;
    void PaintWindowless() override;
    bool DrawsOnParent() const override { return true; }

    TNotifyEvent OnPaint;

private:
    void UpdateMouseThrough();
    TCanvas* canvas_ = nullptr;
};

}  // namespace platform
