// Sends chosen messages of one control (a check box, combo box, edit field, button ...) to the form
// that holds it: the wheel (1), key-down (2) and key-up (4) messages then reach the form's handlers
// instead of the control, so shortcut keys and wheel zoom keep working while the control has the
// focus. One hook serves one control; it must be destroyed before the control.
#pragma once

#include <cstdint>

namespace platform {
class TControl;
class TForm;
}  // namespace platform

class CHookMessage {
public:
    CHookMessage() = default;
    // Puts the control's own handling back, when it was hooked.
    ~CHookMessage();
    CHookMessage(const CHookMessage&) = delete;
    CHookMessage& operator=(const CHookMessage&) = delete;

    // Redirects the flagged messages of control to form. Called once per hook.
    void Hook(platform::TForm* form, platform::TControl* control, int32_t flags);
    // Puts the control's own handling back and forgets the control (for an owner that destroys its
    // controls before its hooks).
    void Release();

    platform::TForm* Target() const { return target_; }
    int32_t Flags() const { return flags_; }

private:
    platform::TForm* target_ = nullptr;
    platform::TControl* control_ = nullptr;
    int32_t flags_ = 0;
};
