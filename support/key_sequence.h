// The record of the key presses and releases of one document window: a ring of the last 64 events, each
// with the set of keys held right after it. Only what reached the window is recorded, so the held set
// can differ from the physical keyboard (a key pressed while another window had the focus is not in it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavu {

class CKeySequence {
public:
    static constexpr int kSlots = 64;
    static constexpr int kKeys = 256;

    struct TKeyEvent {
        uint16_t key = 0;
        uint8_t pressed = 0;  // 1 press, 0 release
        uint32_t time = 0;    // milliseconds
    };

    CKeySequence();

    // Forgets every event; no key counts as held afterwards.
    void Clear();
    // Records a press of the key (its low 8 bits) unless it is held already; answers whether it was
    // recorded, so a repeated key-down answers false and changes nothing.
    bool KeyDown(uint16_t key);
    // Records a release of a held key; false, changing nothing, when the key is not held.
    bool KeyUp(uint16_t key);

    // The slot of the event n events ago (0 the newest): (position - n - 1) mod 64. Slots are reused
    // after 64 further events, so older history is lost.
    int32_t SlotOf(int32_t n) const;
    // The held set right after the event n events ago (0: the keys held now).
    const uint8_t* GetKeyState(int32_t n) const { return Table(SlotOf(n)); }
    // The event n events ago; answers whether it was a press.
    bool GetEvent(int32_t n, uint16_t& key, uint8_t& down, uint32_t& time) const;
    // The newest event is the release of the key and the one before it its press: a tap. heldMs is
    // the time between them.
    bool IsTap(uint16_t key, uint32_t& heldMs) const;

    // Exactly one key is held, and it is this one.
    bool IsOnlyKeyHeld(uint16_t key) const;
    // The held keys are those of the list, no more and no fewer: every held key occurs in the list and
    // there are as many held keys as list entries (so a list with a repeated code never matches).
    bool IsHeldExactly(std::vector<uint16_t> keys) const;
    bool NoKeyHeld() const;

    // Ring position of the next event (0 to 63); the newest event and held set are in the slot before.
    int32_t Position() const { return position_; }
    const TKeyEvent& Event(int slot) const { return events_[std::size_t(slot)]; }
    // The newest held set: one byte per virtual-key code, non-zero meaning held.
    const uint8_t* HeldKeys() const { return Table(Newest()); }

private:
    int Newest() const { return SlotOf(0); }
    const uint8_t* Table(int slot) const { return &tables_[std::size_t(slot) * kKeys]; }
    bool Record(uint16_t key, bool pressed);

    int32_t position_ = 0;
    std::vector<uint8_t> tables_;  // kSlots tables of kKeys bytes
    std::vector<TKeyEvent> events_;
};

}  // namespace tavu
