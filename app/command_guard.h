// Every user command runs as one whole: the platform layer opens a command scope around each event
// handler (platform/handler_guard.h) and this fills in what a scope means for the program. A
// command that fails, mostly because memory ran out, is taken back in every document: the steps it
// committed are undone and forgotten, a stroke or drag under way is dropped, windows it made are
// closed; then the user sees "Not enough memory" (with the picture's size when one was being made)
// or the failure's text, and the program goes on.
#pragma once

namespace tavu {

void InstallCommandGuard();

}  // namespace tavu
