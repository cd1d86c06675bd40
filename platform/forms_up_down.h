// An up-down pair of arrows, optionally bound to an edit or an editable combo box (its Associate).
// Setting Position writes the partner's text in plain digits; reading Position takes the number typed
// there while it lies in Min..Max and otherwise keeps the last position. Positions are 16-bit signed.
#pragma once

#include <functional>

#include "platform/forms_control.h"

namespace platform {

enum TUDBtnType : uint8_t { btNext = 0, btPrev = 1 };

class TUpDown : public TControl {
public:
    TUpDown(TWinControl* parent, std::string name);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int v);
    void SetMax(int v);
    int Position();
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    TControl* Associate() const { return associate_; }
    void SetAssociate(TControl* partner);

    // An arrow press as the user makes it (also what the toolkit's arrows call).
    void ClickArrow(TUDBtnType button);

    std::function<void(TObject* sender, TUDBtnType button)> OnClick;
    std::function<void(TObject* sender, bool& allowChange)> OnChanging;

private:
    void WritePartner();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    TControl* associate_ = nullptr;
};

}  // namespace platform
