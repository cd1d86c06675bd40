// The held-key questions of a document window's input controller. Most ask whether the keys recorded
// as held by the window's key sequence are exactly a given set (Space alone for the hand tool, Alt alone
// for the eyedropper, Shift and Ctrl together, ...); three ask the live keyboard for the zoom and
// escape keys. Nothing is cached: every answer reads the sequence at the moment of the call.
#pragma once

#include "support/key_sequence.h"

namespace tavu {

class CMangaKeyState {
public:
    // The sequence belongs to the caller and must outlive this object.
    explicit CMangaKeyState(const CKeySequence* sequence) : sequence_(sequence) {}

    // The recorded held set is exactly:
    bool IsShiftHeld() const;             // {Shift}
    bool IsCtrlHeld() const;              // {Ctrl}
    bool IsAltHeld() const;               // {Alt}
    bool IsSpaceHeld() const;             // {Space}
    bool IsOnlyAHeld() const;             // {A}
    bool IsOnlyZHeld() const;             // {Z}
    bool IsShiftCtrlHeld() const;         // {Shift, Ctrl}
    bool IsCtrlAltHeld() const;           // {Ctrl, Alt}
    bool IsSpaceCtrlHeld() const;         // {Space, Ctrl}
    bool IsSpaceCtrlAltHeld() const;      // {Space, Ctrl, Alt}
    bool IsViewRotateChordHeld() const;   // {non-convert}, {Space, Shift} or {Space, Alt}
    bool IsShiftCtrlChordOrNone() const;  // {}, {Shift}, {Ctrl} or {Shift, Ctrl}
    // Anything but {Shift}, {Ctrl} and {Shift, Ctrl}; unlike the negation of IsShiftCtrlChordOrNone it
    // is also true with nothing held.
    bool IsNotShiftCtrlChord() const;

    // The live keyboard: Ctrl with either plus key (numeric pad or main keyboard), Ctrl with either
    // minus key, and Esc, whatever else is down.
    bool IsZoomInKeyDown() const;
    bool IsZoomOutKeyDown() const;
    bool IsEscapeDown() const;

private:
    const CKeySequence* sequence_;
};

}  // namespace tavu
