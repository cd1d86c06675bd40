#include "support/key_down.h"

#include "platform/input_key_state.h"

namespace tavu {

namespace {

// The keys watched by NoShortcutKeyDown besides the letters and digits.
// clang-format off
constexpr uint16_t kWatchedKeys[] = {
    0x08,  // Backspace
    0x09,  // Tab
    0x0C,  // Clear
    0x0D,  // Enter
    0x10,  // Shift
    0x11,  // Ctrl
    0x12,  // Alt
    0x1B,  // Esc
    0x1D,  // non-convert
    0x20,  // Space
    0x21,  // Page Up
    0x22,  // Page Down
    0x25, 0x26, 0x27, 0x28,  // arrows
    0x2D,  // Insert
    0x2E,  // Delete
    0x6B,  // numeric-pad plus
    0x6D,  // numeric-pad minus
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79,  // F1 to F10
};
// clang-format on

bool (*g_source)(int32_t) = nullptr;

}  // namespace

bool IsKeyDown(int32_t virtualKey) {
    return g_source ? g_source(virtualKey) : platform::IsVirtualKeyDown(virtualKey);
}

void SetKeyDownSource(bool (*source)(int32_t virtualKey)) {
    g_source = source;
}

bool NoShortcutKeyDown() {
    for (uint16_t vk = 'A'; vk <= 'Z'; ++vk) {
        if (IsKeyDown(vk)) return false;
    }
    for (uint16_t vk = '0'; vk <= '9'; ++vk) {
        if (IsKeyDown(vk)) return false;
    }
    for (uint16_t vk : kWatchedKeys) {
        if (IsKeyDown(vk)) return false;
    }
    return true;
}

}  // namespace tavu
