/*
 * Carries a picture's size out of a scope that an exception is leaving, through file-wide
 * variables that the note's destructor fills and the take function clears.
 */
#include "image/picture_size_note.h"

#include <exception>

namespace tavu {

namespace {

bool gFailed = false;
int64_t gWidth = 0;
int64_t gHeight = 0;

}  // namespace

CPictureSizeNote::CPictureSizeNote(int64_t width, int64_t height)
    : width_(width), height_(height), exceptions_(std::uncaught_exceptions()) {}

CPictureSizeNote::~CPictureSizeNote() {
    // More exceptions in flight than at construction means this scope is unwinding. Inner notes
    // are destroyed first, so gFailed keeps outer ones from overwriting them.
    if (std::uncaught_exceptions() <= exceptions_ || gFailed) return;
    gFailed = true;
    gWidth = width_;
    gHeight = height_;
}

bool TakeFailedPictureSize(int64_t* width, int64_t* height) {
    if (!gFailed) return false;
    gFailed = false;
    *width = gWidth;
    *height = gHeight;
    return true;
}

void ForgetFailedPictureSize() { gFailed = false; }

}  // namespace tavu
