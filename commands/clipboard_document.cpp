#include "commands/clipboard_document.h"

#include "commands/clipboard_transfer.h"
#include "commands/command_host.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {

void CmdNewFromClipboard() {
    CCommandHost* host = GetCommandHost();
    if (!host) return;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;
    // The reason a refusal shows is this command's own.
    TakePictureFailure();
    // Weighed from the picture's header before anything of it is decoded or asked: the picture, then
    // the document made of it with its window, the picture given up at the end. The weighing
    // concerns no open document.
    bool refused = false;
    const auto weighed = [&](int32_t w, int32_t h, int32_t bits, int64_t readBytes) {
        CGrowthCourse course;
        ClipboardPictureCourse(bits, w, h, readBytes, &course);
        const uint8_t kind = bits == 32 ? CMangaLayer::kKind32 : bits == 8 ? CMangaLayer::kKind8 : CMangaLayer::kKind1;
        course.Take(TMemoryUse{PictureDocumentBytes(kind, w, h)});
        course.Take(host->NewWindowBytes());
        course.Give(ClipboardPictureDecodedBytes(bits, w, h));
        refused = !AllowDocumentGrowth(CMangaEngine(nullptr, nullptr), course);
        return !refused;
    };
    if (!ReadDibFromClipboard(&image32, &image8, &image1, &depth, weighed)) {
        if (!refused)
            ShowMessageBox(host->GetActiveWindow(), TakeClipboardPictureRefusal(), kMessageIconWarning,
                           kMessageButtonsOk);
        return;
    }
    const CMangaSystem* settings = host->GetSettings();
    const int32_t dpi = settings ? settings->copyDpi : 600;
    const std::string name = GetMessageText(1);
    if (depth == 32) {
        if (!IsOwnImageOnClipboard() &&
            ShowMessageBox(host->GetActiveWindow(), GetMessageText(5), kMessageIconInformation,
                           kMessageButtonsYesNo) != kMessageAnswerYes)
            image32.PixelOp(1, 0xff000000);
        host->NewDocumentFromImage32(image32, dpi, name);
    } else if (depth == 8) {
        host->NewDocumentFromImage8(image8, dpi, name);
    } else {
        host->NewDocumentFromImage1(image1, dpi, name);
    }
}

}  // namespace tavu
