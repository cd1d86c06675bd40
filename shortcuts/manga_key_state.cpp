/*
 * Answers questions about held keys from two sources. The chord questions compare the recorded
 * sequence with whole sets, so one extra key turns a match into a miss. The zoom and escape
 * questions go through IsKeyDown instead and tolerate extra keys, so the two groups can disagree
 * about the same key.
 */
#include "shortcuts/manga_key_state.h"

#include "support/key_down.h"

namespace tavu {

namespace {

// Windows virtual-key codes. Shift, Ctrl and Alt use the codes that do not tell left from right.
constexpr uint16_t kShift = 0x10;
constexpr uint16_t kCtrl = 0x11;
constexpr uint16_t kAlt = 0x12;
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kNonConvert = 0x1D;
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kLetterA = 0x41;
constexpr uint16_t kLetterZ = 0x5A;
constexpr uint16_t kPadPlus = 0x6B;
constexpr uint16_t kPadMinus = 0x6D;
constexpr uint16_t kPlus = 0xBB;
constexpr uint16_t kMinus = 0xBD;

}  // namespace

bool CMangaKeyState::IsShiftHeld() const {
    return sequence_->IsOnlyKeyHeld(kShift);
}
bool CMangaKeyState::IsCtrlHeld() const {
    return sequence_->IsOnlyKeyHeld(kCtrl);
}
bool CMangaKeyState::IsAltHeld() const {
    return sequence_->IsOnlyKeyHeld(kAlt);
}
bool CMangaKeyState::IsSpaceHeld() const {
    return sequence_->IsOnlyKeyHeld(kSpace);
}
bool CMangaKeyState::IsOnlyAHeld() const {
    return sequence_->IsOnlyKeyHeld(kLetterA);
}
bool CMangaKeyState::IsOnlyZHeld() const {
    return sequence_->IsOnlyKeyHeld(kLetterZ);
}

bool CMangaKeyState::IsShiftCtrlHeld() const {
    return sequence_->IsHeldExactly({kShift, kCtrl});
}
bool CMangaKeyState::IsCtrlAltHeld() const {
    return sequence_->IsHeldExactly({kCtrl, kAlt});
}
bool CMangaKeyState::IsSpaceCtrlHeld() const {
    return sequence_->IsHeldExactly({kSpace, kCtrl});
}
bool CMangaKeyState::IsSpaceCtrlAltHeld() const {
    return sequence_->IsHeldExactly({kSpace, kCtrl, kAlt});
}

// Each alternative is a complete set: Space, Shift and Alt together match none of them.
bool CMangaKeyState::IsViewRotateChordHeld() const {
    return sequence_->IsOnlyKeyHeld(kNonConvert) || sequence_->IsHeldExactly({kSpace, kShift}) ||
           sequence_->IsHeldExactly({kSpace, kAlt});
}

bool CMangaKeyState::IsShiftCtrlChordOrNone() const {
    return sequence_->NoKeyHeld() || IsShiftHeld() || IsCtrlHeld() || IsShiftCtrlHeld();
}

// Also true for larger sets that contain these keys, such as Shift, Ctrl and Alt, because none of
// the three exact matches holds.
bool CMangaKeyState::IsNotShiftCtrlChord() const {
    return !(IsShiftHeld() || IsCtrlHeld() || IsShiftCtrlHeld());
}

// Plus has one code on the numeric pad and another on the main keyboard, and either will do.
bool CMangaKeyState::IsZoomInKeyDown() const {
    return IsKeyDown(kCtrl) && (IsKeyDown(kPadPlus) || IsKeyDown(kPlus));
}

bool CMangaKeyState::IsZoomOutKeyDown() const {
    return IsKeyDown(kCtrl) && (IsKeyDown(kPadMinus) || IsKeyDown(kMinus));
}

bool CMangaKeyState::IsEscapeDown() const {
    return IsKeyDown(kEscape);
}

}  // namespace tavu
