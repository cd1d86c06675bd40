/*
 * Holds the key history as two parallel rings that share one slot index: the event, and a full
 * copy of the held-key table as it stood after it, so a past state is read directly and not
 * replayed. Presses and releases both pass through Record, which copies the newest table, changes
 * one byte and moves the position on. The queries find their slots by counting back from that
 * position.
 */
#include "support/key_sequence.h"

#include <algorithm>
#include <cstring>

#include "image/time_ms.h"

namespace tavu {

CKeySequence::CKeySequence() : tables_(size_t(kSlots) * kKeys, 0), events_(kSlots) {}

void CKeySequence::Clear() {
    position_ = 0;
    // With the position at 0 the newest slot is 63, and the next Record copies its table, so every
    // table has to be emptied.
    std::fill(tables_.begin(), tables_.end(), uint8_t(0));
    std::fill(events_.begin(), events_.end(), TKeyEvent{});
}

bool CKeySequence::Record(uint16_t key, bool pressed) {
    const uint8_t code = uint8_t(key & 0xFF);
    const uint8_t* newest = Table(Newest());
    if ((newest[code] != 0) == pressed) return false;
    uint8_t* slot = &tables_[size_t(position_) * kKeys];
    std::memcpy(slot, newest, kKeys);  // the newest set lives in another slot
    slot[code] = pressed ? 1 : 0;
    events_[size_t(position_)] = TKeyEvent{code, uint8_t(pressed ? 1 : 0), GetTimeMs()};
    // Moved on last, as the table and the event above must land in the same slot.
    position_ = (position_ + 1) % kSlots;
    return true;
}

int32_t CKeySequence::SlotOf(int32_t n) const {
    // At position 0 with n 0 this is -1 % 64 = -1, which the next line lifts to slot 63.
    const int64_t slot = (int64_t(position_) - n - 1) % kSlots;
    return int32_t(slot < 0 ? slot + kSlots : slot);
}

bool CKeySequence::GetEvent(int32_t n, uint16_t& key, uint8_t& down, uint32_t& time) const {
    const TKeyEvent& e = events_[size_t(SlotOf(n))];
    key = e.key;
    down = e.pressed;
    time = e.time;
    return e.pressed != 0;
}

bool CKeySequence::IsTap(uint16_t key, uint32_t& heldMs) const {
    const TKeyEvent& release = events_[size_t(SlotOf(0))];
    const TKeyEvent& press = events_[size_t(SlotOf(1))];
    if (release.pressed != 0 || release.key != key || press.pressed == 0 || press.key != key) return false;
    // Unsigned arithmetic keeps the span right across a wrap of the counter: 0x10 - 0xFFFFFFF0 is
    // 32.
    heldMs = release.time - press.time;
    return true;
}

bool CKeySequence::KeyDown(uint16_t key) {
    return Record(key, true);
}

bool CKeySequence::KeyUp(uint16_t key) {
    return Record(key, false);
}

bool CKeySequence::IsOnlyKeyHeld(uint16_t key) const {
    const uint8_t* held = HeldKeys();
    for (int code = 0; code < kKeys; ++code) {
        if ((held[code] != 0) != (code == key)) return false;
    }
    return true;
}

bool CKeySequence::IsHeldExactly(std::vector<uint16_t> keys) const {
    const uint8_t* held = HeldKeys();
    size_t count = 0;
    for (int code = 0; code < kKeys; ++code) {
        if (held[code] == 0) continue;
        ++count;
        if (std::find(keys.begin(), keys.end(), uint16_t(code)) == keys.end()) return false;
    }
    return count == keys.size();
}

bool CKeySequence::NoKeyHeld() const {
    const uint8_t* held = HeldKeys();
    return std::all_of(held, held + kKeys, [](uint8_t b) { return b == 0; });
}

}  // namespace tavu
