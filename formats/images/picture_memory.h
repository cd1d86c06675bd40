// The message a picture reader shows when a picture of w x h cannot be allocated: "Not enough
// memory", a blank line and the size in MB (w x h x 4 / 1024 / 1024, truncated).
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

std::string NotEnoughMemoryText(int64_t width, int64_t height);
// The same for a need counted in bytes (bytes / 1024 / 1024 MB).
std::string NotEnoughMemoryBytesText(int64_t bytes);
void ShowNotEnoughMemory(int64_t width, int64_t height);
// The memory message for a failure that has just unwound: with the size of the picture that was
// being made when one was noted (the note is taken), plain "Not enough memory" otherwise.
std::string TakeNotEnoughMemoryText();

}  // namespace tavu
