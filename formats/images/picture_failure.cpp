/*
 * Holds the current failure reason behind one global pointer, which each scope redirects to its
 * own string while it lives.
 */
#include "formats/images/picture_failure.h"

#include <cerrno>
#include <cstring>

namespace tavu {

namespace {

// Where the readers note their reasons: the innermost scope's, or this one outside any scope.
std::string* gReason = nullptr;

std::string& Reason() {
    static std::string outside;
    return gReason ? *gReason : outside;
}

}  // namespace

void SetPictureFailure(std::string why) { Reason() = std::move(why); }

void SetPictureFailureFromErrno(const std::string& what) {
    // Copied first, because building the message may itself change errno.
    const int err = errno;
    Reason() = err ? what + ": " + std::strerror(err) : what;
}

std::string TakePictureFailure() {
    std::string why;
    why.swap(Reason());
    return why;
}

CPictureFailureScope::CPictureFailureScope() : outer_(gReason) {
    gReason = &reason_;
}

CPictureFailureScope::~CPictureFailureScope() {
    // Scopes must end in reverse order of creation, or gReason would be left pointing at a
    // destroyed string.
    gReason = outer_;
}

std::string CPictureFailureScope::Take() {
    std::string why;
    why.swap(reason_);
    return why;
}

bool PictureReadAnswer(bool read) {
    if (read) Reason().clear();
    return read;
}

}  // namespace tavu
