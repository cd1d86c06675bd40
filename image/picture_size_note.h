// The size of the picture an operation is making, kept for the message shown when memory runs out on
// the way: "Not enough memory", a blank line and the size in MB. A note lives for the scope that
// makes the picture; when an exception leaves that scope, the note stays behind for whoever reports
// the failure. The innermost note an exception passes is the one kept. User-interface thread only.
#pragma once

#include <cstdint>

namespace tavu {

class CPictureSizeNote {
public:
    CPictureSizeNote(int64_t width, int64_t height);
    ~CPictureSizeNote();
    CPictureSizeNote(const CPictureSizeNote&) = delete;
    CPictureSizeNote& operator=(const CPictureSizeNote&) = delete;

private:
    int64_t width_;
    int64_t height_;
    int exceptions_;
};

// The size an exception left behind, forgotten once taken; false when there is none.
bool TakeFailedPictureSize(int64_t* width, int64_t* height);
// Forgets what a failure that was handled without its message left behind.
void ForgetFailedPictureSize();

}  // namespace tavu
