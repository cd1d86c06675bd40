// The progress window and the program's one progress callback. A long operation is bracketed by
// ProgressBegin and ProgressEnd and receives GetProgressCallback; the callback shows the window
// (at once for an operation that cannot be cancelled, after one second for one that can), moves its
// bar, writes the elapsed or remaining time and keeps the program responsive. While it is shown the
// window takes the input of the whole program, so the document being processed cannot be closed or
// changed from another window; its Cancel button makes every further report answer false.
#pragma once

#include <cstdint>
#include <string>

#include "image/progress.h"
#include "platform/forms_form.h"

namespace platform {
class TBitBtn;
class TProgressBar;
class TStatusBar;
}  // namespace platform

class TFormProgress : public platform::TForm {
public:
    platform::TProgressBar* ProgressBar;
    platform::TStatusBar* StatusBar;
    platform::TBitBtn* BitBtnCancel;

    double lastPercent = 0;
    uint32_t startTime = 0;
    bool cancelled = false;

    TFormProgress();
    void FormCreate(platform::TObject* sender);
    void BitBtnCancelClick(platform::TObject* sender);
    // The clock starts now; Cancel no longer counts.
    void Restart();
};

// The one window, or null before it was created.
TFormProgress* FormProgress();

namespace tavu {

bool ProgressCallback(TProgressInfo info);
bool IsProgressSuppressed();
// The window is shown: a reported operation runs.
bool IsProgressVisible();
// Hands the window's bracket to the engine's progress display and the callback to GetProgramProgress.
void InstallProgressWindow();

// Tests: the millisecond clock the window reads (null restores the program's clock).
void SetProgressWindowClockForTesting(uint32_t (*clock)());

}  // namespace tavu
