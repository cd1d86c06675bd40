// The memory messages of the picture readers: the one shown when a picture of w x h cannot be
// allocated ("Not enough memory", a blank line and the size in MB, w x h x 4 / 1024 / 1024,
// truncated), and the refusal of a picture whose reading would hold more than the use may take or
// the program can still have, weighed from its header (document/picture_weight.h).
#pragma once

#include <cstdint>
#include <string>

#include "document/picture_weight.h"
#include "support/memory_budget.h"

namespace tavu {

std::string NotEnoughMemoryText(int64_t width, int64_t height);
void ShowNotEnoughMemory(int64_t width, int64_t height);
// The memory message for a failure that has just unwound: with the size of the picture that was
// being made when one was noted (the note is taken), plain "Not enough memory" otherwise.
std::string TakeNotEnoughMemoryText();

// True when reading the picture fits; otherwise false with the refusal as the reason
// (formats/images/picture_failure.h), before the reader has allocated anything for the picture.
bool AllowPictureHold(const TPictureHold& hold);

}  // namespace tavu
