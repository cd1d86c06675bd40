/*
 * Looks names up by code in a list converted from UTF-8 to Shift-JIS once, on the first call that
 * needs it, and kept for the rest of the run.
 */
#include "shortcuts/virtual_key_name.h"

#include <array>

#include "shortcuts/virtual_key_name_table.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

const std::array<std::string, kVirtualKeyNameSlots>& SjisNames() {
    static const std::array<std::string, kVirtualKeyNameSlots> names = [] {
        std::array<std::string, kVirtualKeyNameSlots> out;
        for (int code = 0; code < kVirtualKeyNameSlots; ++code) {
            // A null slot stays an empty string, the same answer as for a code past the table.
            if (kVirtualKeyNames[code])
                out[code] = Utf8ToSjis(reinterpret_cast<const char*>(kVirtualKeyNames[code]));
        }
        return out;
    }();
    return names;
}

}  // namespace

std::string VirtualKeyName(uint16_t code) {
    // Must come before the lookup, as operator[] does not check its index: 0xB7 is the last valid
    // code.
    if (code >= kVirtualKeyNameSlots) return std::string();
    return SjisNames()[code];
}

}  // namespace tavu
