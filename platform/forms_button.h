// Push buttons. A button with a ModalResult ends its form's ShowModal with that result; the default
// button takes Enter, the cancel button Escape. TBitBtn adds the OK and Cancel kinds; TSpeedButton is the
// flat tool button.
#pragma once

#include <cstdint>

#include "platform/forms_control.h"

class QObject;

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
    ~TBitBtn() override;
    TBitBtnKind Kind() const { return kind_; }
    // OK: result 1, default button; Cancel: result 2, cancel button. A button without a caption of its
    // own shows the word of its kind in the toolkit's language, "OK" and "キャンセル" in Japanese, "OK"
    // and "Cancel" in English, and takes the other word when the language switches. The kind's
    // picture stands beside the caption where both fit the button's width.
    void SetKind(TBitBtnKind kind);
    // The word of the button's kind, in either language, is no caption of its own: the button shows
    // it in the language of the moment.
    void SetCaption(const std::string& caption) override;

    // Every OK and Cancel button without a caption of its own takes the word of the toolkit's
    // language (called as the language switches).
    static void FollowToolkitLanguage();

private:
    bool ShowsKindWord() const;
    TBitBtnKind kind_ = TBitBtnKind::Custom;
    // Shows or hides the kind's picture as the caption, the font and the width change.
    QObject* pictureFit_ = nullptr;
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
