// Why the last picture read or write gave up, in words a user can act on ("LZW compression is not
// supported", "No space left on device"). The readers and writers set it where they refuse or fail;
// the open and save front ends show it under their own message. Everything runs on the
// user-interface thread.
#pragma once

#include <string>

namespace tavu {

void SetPictureFailure(std::string why);
// what, then ": " and the system's text for errno.
void SetPictureFailureFromErrno(const std::string& what);
// The reason given since the last call (empty when none), which is cleared.
std::string TakePictureFailure();

// The entry points of the picture readers pass their answer through this: a read that succeeded
// leaves no reason behind, whatever was noted before it or on its way (a damaged part of the file
// the reader could do without), so the next failure's message shows only its own.
bool PictureReadAnswer(bool read);

}  // namespace tavu
