// Why a picture or document read or write gave up, in words a user can act on ("LZW compression is
// not supported", "No space left on device"). The readers and writers note it where they refuse or
// fail; each road that reports a failure (the open and save front ends, the picture object, brush
// tip, pattern and template loaders, the open dialog's preview) owns the reason of its readers
// through a CPictureFailureScope: it starts with none, takes what its own readers noted for its
// message, and what it leaves goes with it, so that no reason reaches another road's message.
// Everything runs on the user-interface thread.
#pragma once

#include <string>

namespace tavu {

void SetPictureFailure(std::string why);
// what, then ": " and the system's text for errno.
void SetPictureFailureFromErrno(const std::string& what);
// The reason noted since the last call within the innermost scope (empty when none), which is
// cleared.
std::string TakePictureFailure();

// While one lives, the readers note their reasons in it; the reason of the scope around it (or the
// one noted outside any scope) is put away and comes back unchanged when it ends.
class CPictureFailureScope {
public:
    CPictureFailureScope();
    ~CPictureFailureScope();
    CPictureFailureScope(const CPictureFailureScope&) = delete;
    CPictureFailureScope& operator=(const CPictureFailureScope&) = delete;

    // The reason its readers noted (empty when none), which is cleared.
    std::string Take();

private:
    std::string reason_;
    std::string* outer_;
};

// The entry points of the picture readers pass their answer through this: a read that succeeded
// leaves no reason behind, whatever was noted before it or on its way (a damaged part of the file
// the reader could do without), so the next failure's message shows only its own.
bool PictureReadAnswer(bool read);

}  // namespace tavu
