// The input controller of one document window: it turns mouse, tablet and key events into tool
// actions on the document the window's view shows. It records the keys the window sees in its key
// sequence and asks every held-key question of one CMangaKeyState over that sequence.
#pragma once

#include <cstdint>

#include "platform/forms_types.h"
#include "shortcuts/manga_key_state.h"
#include "support/key_sequence.h"

namespace tavu {

class CMangaView;

class CMangaEvent {
public:
    // The window's view, first so that a controller always leads to its view and document; not
    // owned.
    CMangaView* view = nullptr;

    // Starts with an empty key sequence.
    CMangaEvent();
    ~CMangaEvent();
    CMangaEvent(const CMangaEvent&) = delete;
    CMangaEvent& operator=(const CMangaEvent&) = delete;

    // Back to the idle state; with clearKeys the key sequence is emptied too (another document window
    // became the active one, the application was restored, the range-selection window opened).
    void Reset(bool clearKeys);
    // After a main-menu command: the keys recorded so far no longer count.
    void ResyncKeys();

    // A key went down in the window; a repeated key-down of a held key does nothing. Answers the event
    // flags for the main window.
    uint32_t KeyDown(platform::HWND window, uint16_t key);
    // A key went up; when none of the watched keys is down any more, the sequence is emptied, so a key
    // released while another window had the focus cannot stay held.
    uint32_t KeyUp(platform::HWND window, uint16_t key);

    const CKeySequence& KeySequence() const { return keySequence_; }
    const CMangaKeyState& KeyState() const { return *keyState_; }

private:
    CKeySequence keySequence_;
    CMangaKeyState* keyState_;
};

}  // namespace tavu
