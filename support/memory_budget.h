// What an open may take of memory, and what the user is told when it needs more. A few hundred
// bytes of a file can name gigabytes, so an open whose size is known before it starts (a document
// counted from its headers, a picture from its header) is weighed whole against what the use in
// force may take and what the program can still have, and refused at once with the size it needs,
// instead of running until an allocation fails.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace tavu {

// Bytes an open will hold: what stays with it, and the largest of the buffers held only while one
// piece is read (a decoded chunk, a laid-out text, a layer's copy while it is placed) and freed
// before the next.
class CMemoryCount {
public:
    void Keep(int64_t bytes) { kept_ += std::max<int64_t>(bytes, 0); }
    void Pass(int64_t bytes) { passing_ = std::max(passing_, bytes); }
    int64_t Peak() const { return kept_ + passing_; }

private:
    int64_t kept_ = 0;
    int64_t passing_ = 0;
};

// "Not enough memory", a blank line and the need in MB (bytes / 1024 / 1024, truncated).
std::string NotEnoughMemoryBytesText(int64_t bytes);
// The reason is a memory message: memory ran out, or the open was refused for what it needs.
bool IsNotEnoughMemoryText(const std::string& why);

// What an open may take: 4 bytes for each pixel of the picture limit in force (a document's unless a
// scope names a smaller use, image/picture_limits.h), and never more than the program can still
// have (platform/memory_room.h).
int64_t OpenMemoryLimit();

// Empty when the bytes fit OpenMemoryLimit; otherwise NotEnoughMemoryBytesText, a blank line and the
// limit they pass: "Opening the picture needs more than a brush tip may take (64 MB)." or "...
// needs more than the program can still have (310 MB).", `what` naming what is opened.
std::string OpenMemoryRefusal(int64_t bytes, const std::string& what);

}  // namespace tavu
