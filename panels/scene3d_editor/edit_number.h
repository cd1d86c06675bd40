// Numbers typed into the 3D editor's edit boxes: the whole text as a plain decimal number written
// with "." whatever the locale, never an exception.
#pragma once

#include <cstdint>

namespace platform {
class TEdit;
}

namespace tavu {

// False for an empty text, a text that is not wholly one number, and numbers that are not finite.
bool ReadEditReal(const platform::TEdit* edit, double* value);
// False for an empty text and a text that is not wholly one integer of 64 bits.
bool ReadEditInteger(const platform::TEdit* edit, int64_t* value);

}  // namespace tavu
