/*
 * Records for virtual keys 0 to 255 whether each is held, toggled or taken by a menu, in one table
 * shared by all callers. A taken key still counts as held but not as down, so IsVirtualKeyDown and
 * GetKeyState hide it until it is released or given back.
 */
#include "platform/input_key_state.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

struct KeyTable {
    std::array<bool, 256> down{};
    std::array<bool, 256> toggled{};
    std::array<bool, 256> takenByMenu{};
};

KeyTable& Table() {
    static KeyTable t;
    return t;
}

}  // namespace

bool IsVirtualKeyDown(int vk) {
    return IsVirtualKeyHeld(vk) && !Table().takenByMenu[std::size_t(vk)];
}

bool IsVirtualKeyHeld(int vk) {
    return vk >= 0 && vk < 256 && Table().down[std::size_t(vk)];
}

int16_t GetKeyState(int vk) {
    if (vk < 0 || vk >= 256) return 0;
    const KeyTable& t = Table();
    // A key held in its first press gives 0x8001, negative as int16_t; once released it gives 1.
    return int16_t((IsVirtualKeyDown(vk) ? 0x8000u : 0u) | (t.toggled[std::size_t(vk)] ? 1u : 0u));
}

void SetVirtualKeyDown(int vk, bool down) {
    if (vk < 0 || vk >= 256) return;
    KeyTable& t = Table();
    // Only the change from up to down flips the toggle, so auto-repeat leaves it alone.
    if (down && !t.down[std::size_t(vk)]) t.toggled[std::size_t(vk)] = !t.toggled[std::size_t(vk)];
    t.down[std::size_t(vk)] = down;
    if (!down) t.takenByMenu[std::size_t(vk)] = false;
}

void SetVirtualKeyTakenByMenu(int vk, bool taken) {
    if (vk < 0 || vk >= 256) return;
    Table().takenByMenu[std::size_t(vk)] = taken;
}

bool IsVirtualKeyTakenByMenu(int vk) {
    return vk >= 0 && vk < 256 && Table().takenByMenu[std::size_t(vk)];
}

void ClearKeyStates() {
    // Toggle states outlast the clearing.
    Table().down.fill(false);
}

}  // namespace platform
