/*
 * Plain functions adapt the message box, wait cursor and keyboard calls to the engine's hooks, and
 * one call installs them all.
 */
#include "widgets/engine_hooks.h"

#include "image/held_keys.h"
#include "image/user_notices.h"
#include "support/key_down.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

void Warn(const std::string& text) {
    ShowMessageBox(nullptr, text, kMessageIconWarning, kMessageButtonsOk);
}

bool Ask(const std::string& text) {
    // An answer other than Yes counts as no.
    return ShowMessageBox(nullptr, text, kMessageIconQuestion, kMessageButtonsYesNo) == kMessageAnswerYes;
}

void EndWait(int32_t previous) {
    RestoreCursor(previous);
}

bool ShiftDown() {
    return IsKeyDown(kVirtualKeyShift);
}

}  // namespace

void InstallEngineHooks() {
    // The record is filled completely before the engine receives it.
    TUserNotices notices;
    notices.warn = &Warn;
    notices.ask = &Ask;
    notices.beginWait = &BeginWaitCursor;
    notices.endWait = &EndWait;
    SetUserNotices(notices);
    SetShiftHeldReader(&ShiftDown);
}

}  // namespace tavu
