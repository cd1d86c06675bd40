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

// Bytes an open holds, and the tiles of each depth among them. The pixels of tiles are carved from
// large blocks of memory, each size of tile from blocks of its own (image/tile_memory.h), so the
// tiles of every depth in use hold the rest of their last block too.
struct TMemoryUse {
    int64_t bytes = 0;
    int64_t tiles32 = 0, tiles8 = 0, tiles1 = 0;

    TMemoryUse& operator+=(const TMemoryUse& other) {
        bytes += other.bytes;
        tiles32 += other.tiles32;
        tiles8 += other.tiles8;
        tiles1 += other.tiles1;
        return *this;
    }
    friend TMemoryUse operator+(TMemoryUse a, const TMemoryUse& b) { return a += b; }
    // What `a` holds beyond `b`, none of it below nothing.
    friend TMemoryUse operator-(const TMemoryUse& a, const TMemoryUse& b) {
        return {std::max<int64_t>(a.bytes - b.bytes, 0), std::max<int64_t>(a.tiles32 - b.tiles32, 0),
                std::max<int64_t>(a.tiles8 - b.tiles8, 0), std::max<int64_t>(a.tiles1 - b.tiles1, 0)};
    }
};

// The bytes of the use with the large blocks its tiles take, whole.
int64_t HeldBytes(const TMemoryUse& use);

// Bytes an open will hold at its peak, counted in the order the open makes them: what stays with it
// (Keep), and the buffers held only for a while beside what was kept so far (Pass: a decoded chunk, a
// laid-out text, a layer's pixels while they are converted), freed before the next piece is read.
// Tiles are counted with the large blocks they take at that moment.
class CMemoryCount {
public:
    void Keep(int64_t bytes) { kept_.bytes += std::max<int64_t>(bytes, 0); }
    void Pass(int64_t bytes) { Pass(TMemoryUse{std::max<int64_t>(bytes, 0)}); }
    void Keep(TMemoryUse use) {
        use.bytes = std::max<int64_t>(use.bytes, 0);
        kept_ += use;
    }
    void Pass(const TMemoryUse& use) { peak_ = std::max(peak_, HeldBytes(kept_ + use)); }
    int64_t Kept() const { return HeldBytes(kept_); }
    int64_t Peak() const { return std::max(peak_, Kept()); }

private:
    TMemoryUse kept_;
    int64_t peak_ = 0;
};

struct TLanguageText;

// "Not enough memory", a blank line and the need in MB (bytes / 1024 / 1024, truncated).
std::string NotEnoughMemoryBytesText(int64_t bytes);
// NotEnoughMemoryBytesText, a blank line and the sentence (support/memory_refusal_texts.h) in the
// interface language with the limit the need passes in MB for its "%0", and `use` for its "%1".
std::string MemoryRefusalText(int64_t bytes, const TLanguageText& sentence, int64_t limit,
                              const std::string& use = std::string());
// The reason is a memory message: memory ran out, or the open was refused for what it needs.
bool IsNotEnoughMemoryText(const std::string& why);

// What an open may take: what the program can still have (platform/memory_room.h), and for a use
// other than a document (image/picture_limits.h: a brush tip, a pattern, a preview) never more than
// 4 bytes for each pixel of its largest picture. A document has no cap of its own: whatever the
// program made and saved on this machine opens again while the machine has the room.
int64_t OpenMemoryLimit();

// What opening a document maps beyond what it holds under a limit on the address space (ulimit -v):
// the stacks of threads started meanwhile, the heap's regions and the moment tile blocks are mapped
// to be aligned. 0 without such a limit.
int64_t OpenMappedBeyondHeld();

// What an open makes, as its refusal names it.
enum class EOpenedKind : uint8_t { kPicture, kDocument };

// Empty when the bytes fit OpenMemoryLimit; otherwise NotEnoughMemoryBytesText, a blank line and the
// limit they pass, in the interface language: "Opening the picture needs more than a brush tip may
// take (64 MB)." or "... needs more than the program can still have (310 MB).". For a document the
// bytes count with its window (COpenWindowScope) and OpenMappedBeyondHeld; the need told is the sum.
std::string OpenMemoryRefusal(int64_t bytes, EOpenedKind what);

// While one lives, an open for a document (image/picture_limits.h) counts the window it will be
// shown in: its drawing surfaces, which grow with the screen. The open front end sets it from the
// program's main window; an open without a window (a test's) counts none.
class COpenWindowScope {
public:
    explicit COpenWindowScope(int64_t bytes);
    ~COpenWindowScope();
    COpenWindowScope(const COpenWindowScope&) = delete;
    COpenWindowScope& operator=(const COpenWindowScope&) = delete;

private:
    int64_t previous_;
};

// The most an open weighed since the last reset, refused or not: what the tests set beside the
// memory the open then held.
void ResetOpenWeighing();
int64_t LargestOpenWeighing();

// What the user is told of an open that ran out of memory after its weighing let it through: the
// memory message with the largest weighing let through since the last reset, and the room it was
// let through against; empty when none was.
std::string OpenRanOutText();

}  // namespace tavu
