#include "formats/images/twain_acquire.h"

#include "document/picture_weight.h"
#include "formats/images/twain32.h"
#include "formats/images/twain_texts.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "support/dib.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

constexpr int32_t kLeastScanDpi = 10;

}  // namespace

bool AcquireTwainImage(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth, int32_t* dpi) {
    *depth = 0;
    CTWAIN32 twain(1, 0, "Sorvel", "Sorvel", "Sorvel", "1.00");
    if (!twain.OpenManager() || !twain.SelectSource()) {
        // Where the system's chooser would show an empty list, the user learns that there is no
        // scanner; a cancelled choice needs no word.
        if (twain.NoSourceFound())
            ShowMessageBox(nullptr, TwainNoScannerText(), kMessageIconInformation, kMessageButtonsOk);
        return false;
    }
    TTwainImage scan;
    if (!twain.Acquire(scan)) {
        // A scan stopped because the program is closing is not a failure to report.
        if (!twain.QuitRequested()) ShowMessageBox(nullptr, "TWAIN Failed...", kMessageIconWarning, kMessageButtonsOk);
        return false;
    }
    *dpi = scan.xResolution.whole < kLeastScanDpi ? kLeastScanDpi : scan.xResolution.whole;
    bool copied = false;
    const CDIB dib(scan.dib.data(), scan.dib.size());
    // The page becomes a document: it is weighed with it before it is copied.
    const int bits = scan.bitsPerPixel == 24 ? 32 : scan.bitsPerPixel;
    const std::string refusal =
        dib.IsValid() ? PictureHoldRefusal({dib.width, dib.height, bits, false, 0}) : std::string();
    if (!refusal.empty()) ShowMessageBox(nullptr, refusal, kMessageIconWarning, kMessageButtonsOk);
    if (dib.IsValid() && refusal.empty()) {
        const int32_t cursor = BeginWaitCursor();
        switch (scan.bitsPerPixel) {
            case 1:
                copied = image1->Resize(dib.width, dib.height);
                if (copied) {
                    dib.ToImage1(*image1);
                    *depth = 1;
                }
                break;
            case 8:
                copied = image8->Resize(dib.width, dib.height);
                if (copied) {
                    dib.ToImage8(*image8);
                    *depth = 8;
                }
                break;
            case 24:
                copied = image32->Resize(dib.width, dib.height);
                if (copied) {
                    dib.ToImage32(*image32);
                    *depth = 32;
                }
                break;
            default:
                break;
        }
        RestoreCursor(cursor);
    }
    twain.FreeDib(scan.dib);
    return copied;
}

}  // namespace tavu
