/*
 * Points a control's message hook at a form and takes it back, on request or on destruction.
 */
#include "document_window/hook_message.h"

#include "platform/forms_control.h"
#include "platform/forms_form.h"

CHookMessage::~CHookMessage() {
    Release();
}

void CHookMessage::Release() {
    // A hook that another form has set on the control since then is left alone.
    if (control_ && control_->HookTarget() == target_) control_->SetMessageHook(nullptr, 0);
    control_ = nullptr;
}

void CHookMessage::Hook(platform::TForm* form, platform::TControl* control, int32_t flags) {
    target_ = form;
    control_ = control;
    flags_ = flags;
    if (control_) control_->SetMessageHook(form, flags & (platform::kHookWheel | platform::kHookKeyDown |
                                                           platform::kHookKeyUp));
}
