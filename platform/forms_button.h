// Push buttons. A button with a ModalResult ends its form's ShowModal with that result; the default
// button takes Enter, the cancel button Escape. TBitBtn adds the OK and Cancel kinds; TSpeedButton is the
// flat tool button.
#pragma once

#include <cstdint>

#include "platform/forms_control.h"

namespace platform {

class TButton : public TControl {
public:
    TButton(TWinControl* parent, std::string name);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool d);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool c) { cancel_ = c; }
    // What a press does: the form's ModalResult first, then OnClick.
    void Click();

protected:
    void ApplyCaption() override;

private:
    int modalResult_ = 0;
    bool default_ = false;
    bool cancel_ = false;
};

enum class TBitBtnKind : uint8_t { Custom, OK, Cancel };

class TBitBtn : public TButton {
public:
    TBitBtn(TWinControl* parent, std::string name, TBitBtnKind kind = TBitBtnKind::Custom);
    TBitBtnKind Kind() const { return kind_; }
    // OK: result 1, default button, caption "OK"; Cancel: result 2, cancel button, caption "Cancel".
    void SetKind(TBitBtnKind kind);

private:
    TBitBtnKind kind_ = TBitBtnKind::Custom;
};

class TSpeedButton : public TControl {
public:
    TSpeedButton(TWinControl* parent, std::string name);
    void SetFlat(bool flat);
    // The picture shown on the button: width x height pixels of 0xAARRGGBB words.
    void SetGlyph(const uint32_t* pixels, int width, int height);
    // Buttons of one group index above 0 stay down one at a time.
    void SetGroupIndex(int group) { groupIndex_ = group; }
    bool Down() const;
    void SetDown(bool down);

protected:
    void ApplyCaption() override;

private:
    int groupIndex_ = 0;
};

}  // namespace platform
