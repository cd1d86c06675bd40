#include "formats/images/picture_failure.h"

#include <cerrno>
#include <cstring>

namespace tavu {

namespace {

std::string& Reason() {
    static std::string reason;
    return reason;
}

}  // namespace

void SetPictureFailure(std::string why) { Reason() = std::move(why); }

void SetPictureFailureFromErrno(const std::string& what) {
    const int err = errno;
    Reason() = err ? what + ": " + std::strerror(err) : what;
}

std::string TakePictureFailure() {
    std::string why;
    why.swap(Reason());
    return why;
}

bool PictureReadAnswer(bool read) {
    if (read) Reason().clear();
    return read;
}

}  // namespace tavu
