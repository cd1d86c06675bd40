/*
 * Opens and finishes a picture's output through either of two file classes, passing their result
 * on and recording a reason from errno when it is false.
 */
#include "formats/images/picture_save_file.h"

#include "formats/images/picture_failure.h"
#include "image/file_seek.h"
#include "platform/fs_save_file.h"

namespace tavu {

namespace {

// Takes the finished call's result, so errno is read before another call can change it.
bool Opened(bool ok) {
    if (!ok) SetPictureFailureFromErrno("Cannot create the file");
    return ok;
}

bool Written(bool ok) {
    if (!ok) SetPictureFailureFromErrno("Cannot write the file");
    return ok;
}

}  // namespace

bool BeginPictureFile(CFileSeek& file, const std::string& path) { return Opened(file.OpenWrite(path)); }

bool EndPictureFile(CFileSeek& file) {
    file.Close();
    // Asked after Close, so an error recorded while closing also fails the save.
    return Written(!file.HasWriteError());
}

bool BeginPictureFile(platform::SaveFile& file, const std::string& path) { return Opened(file.Open(path)); }

bool EndPictureFile(platform::SaveFile& file) { return Written(file.Commit()); }

}  // namespace tavu
