/*
 * Connects the PSD reader and writer to the save and open commands. Saving checks the canvas size,
 * asks for the options and hands them to the export, which weighs the memory, renders a thumbnail
 * and writes either the document itself or a flattened one-layer copy. Opening may ask whether to
 * drop the colours, loads into a new document and passes that to the host. Failures travel as an
 * EPsdError, while a memory refusal leaves its text in the shared picture failure, which has to be
 * taken before it is shown.
 */
#include "formats/native/psd_document.h"

#include <memory>
#include <utility>

#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_messages.h"
#include "formats/images/psd_probe.h"
#include "formats/images/psd_write.h"
#include "formats/native/document_messages.h"
#include "formats/native/document_open.h"
#include "formats/native/document_save.h"
#include "formats/native/save_weight.h"
#include "image/size_fit.h"
#include "image/thumbnail_jpeg.h"
#include "platform/forms_check_box.h"
#include "platform/forms_types.h"
#include "support/memory_budget.h"
#include "support/message_catalogue.h"
#include "view/render_document.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgIgnoreColour = 13;
// The box a PSD thumbnail is fitted into.
constexpr int32_t kThumbnailBox = 112;

// Lets a refusal be written as one return statement; error may be null.
bool Refuse(EPsdError* error, EPsdError value) {
    if (error) *error = value;
    return false;
}

}  // namespace

// The parts are separated by blank lines, and an error without a reason text ends after the path.
std::string PsdFailureText(uint8_t messageId, const std::string& path, EPsdError error) {
    std::string text = GetMessageText(messageId) + "\n\n" + path;
    const std::string reason = PsdRefusalText(error);
    if (!reason.empty()) text += "\n\n" + reason;
    return text;
}

bool ExportPsd(CMangaEngine* document, const std::string& path, const TPsdOptionChoices& choices,
               TProgressCallback progress, EPsdError* error) {
    const int32_t w = document->width, h = document->height;
    // Repeated here although the save command checks it before its dialog, since the batch export
    // calls this function directly.
    if (w > kPsdMaxSide || h > kPsdMaxSide) return Refuse(error, EPsdError::kTooLarge);
    // Weighed before anything is made or written: what the export needs and the room it passes are
    // noted for the message.
    const std::string refusal = ExportMemoryRefusal(PsdExportBytes(*document, choices.combine, choices.depthIndex));
    if (!refusal.empty()) {
        SetPictureFailure(refusal);
        return Refuse(error, EPsdError::kTooMuchMemory);
    }
    NRECT size;
    FitSizeKeepAspect(kThumbnailBox, kThumbnailBox, w, h, &size);
    CImage32 thumbnail;
    // A very long, thin page can shrink to a side of zero in the box: 30000 by 100 scales to a
    // height of about 0.4. The page is then exported without a thumbnail, as it is when the
    // thumbnail cannot be allocated.
    const bool haveThumbnail = size.width > 0 && size.height > 0 && thumbnail.Resize(size.width, size.height);
    if (haveThumbnail) RenderDocumentImage(document, &thumbnail);
    const CImage32* thumb = haveThumbnail ? &thumbnail : nullptr;
    TPsdSaveOptions options;
    options.packBits = choices.compress ? 1 : 0;
    // Without combine the document's own layers are written, so the writer itself gets the colour
    // and halftone choices.
    if (!choices.combine) {
        options.forceBlackOrWhite = choices.forceColour ? 1 : 0;
        options.ignoreHalftone = choices.ignoreHalftone ? 1 : 0;
        return SavePsdFile(path, document, options, thumb, EncodeThumbnailJpeg, progress, error);
    }
    // The flattening applies the colour and halftone choices itself.
    TCompositeOptions flatten;
    flatten.background = 0;
    flatten.monoColors = choices.forceColour;
    flatten.ignoreHalftone = choices.ignoreHalftone;
    // The copy must outlive the SavePsdFile call at the end, so it is declared outside the
    // branches that fill it.
    CMangaEngine flat(document->align, document->system);
    bool made;
    // Index 1 flattens to 8-bit grey; any other index gives 32-bit colour.
    if (choices.depthIndex == 1) {
        CImageTile8 grid;
        // The steps stop at the first failure, so the grid is moved into the copy after it has
        // been filled from row 0 to h.
        made = grid.Resize(w, h) && document->FlattenToTiles8(&grid, flatten, 0, h, progress) &&
               flat.NewFromTiles8(std::move(grid));
    } else {
        CImageTile32 grid;
        made = grid.Resize(w, h) && document->FlattenToTiles32(&grid, flatten, 0, h, progress) &&
               flat.NewFromTiles32(std::move(grid));
    }
    if (!made) return Refuse(error, EPsdError::kNoMemory);
    // The copy is a new document, so the resolution has to be carried over before it is written.
    flat.SetDpi(document->GetDpi());
    return SavePsdFile(path, &flat, options, thumb, EncodeThumbnailJpeg, progress, error);
}

bool SaveDocumentAsPsd(CSaveWindow* window, const std::string& path, bool* cancelled) {
    CMangaEngine* document = window->GetDocument();
    TFormPSDOption* form = FormPSDOption();
    if (!document || !form) return false;
    // Shows the reason and sets *cancelled, which tells the caller that the user has already been
    // informed.
    auto fail = [&](EPsdError error) {
        // A file refused for the memory it needs is no failed save: the refusal says it all.
        const std::string refusal = error == EPsdError::kTooMuchMemory ? TakePictureFailure() : std::string();
        ShowMessageBox(window->GetForm(), refusal.empty() ? PsdFailureText(kMsgSaveFailed, path, error) : refusal,
                       kMessageIconWarning, kMessageButtonsOk);
        *cancelled = true;
        return false;
    };
    // Checked before the dialog, so the user is not asked for options of a file that cannot be
    // written.
    if (document->width > kPsdMaxSide || document->height > kPsdMaxSide) return fail(EPsdError::kTooLarge);
    form->CheckBoxColor->SetEnabled(document->HasColoredMonoLayer());
    // The form serves more than one save, so both boxes are set from the current document before
    // it is shown.
    form->CheckBoxCombine->SetEnabled(document->GetLayerCount() != 1);
    form->UpdateControls();
    if (form->ShowModal() != platform::mrOk) {
        *cancelled = true;
        return false;
    }
    const TPsdOptionChoices choices = form->Choices();
    window->ProgressBegin();
    EPsdError error = EPsdError::kNone;
    const bool saved = ExportPsd(document, path, choices, GetProgramProgress(), &error);
    // The progress window is closed before fail can put up its message box.
    window->ProgressEnd();
    return saved || fail(error);
}

bool OpenPsdDocument(COpenHost* host, const std::string& path, const std::string& name, bool recent) {
    auto fail = [&](EPsdError error) {
        // Memory that ran out after the weighing let the file through: what it was weighed at.
        const std::string ranOut = error == EPsdError::kNoMemory ? OpenRanOutText() : std::string();
        const std::string text = ranOut.empty() ? PsdFailureText(kMsgOpenFailed, path, error)
                                                : GetMessageText(kMsgOpenFailed) + "\n\n" + path + "\n\n" + ranOut;
        ShowMessageBox(host->GetForm(), text, kMessageIconWarning, kMessageButtonsOk);
        return false;
    };
    // The reason a refusal shows is this file's own.
    TakePictureFailure();
    // Stays false for a file that is not greyscale, which is loaded without the question.
    bool ignoreColour = false;
    if (IsPsdGreyscale(path)) {
        // A file the reader refuses, for its header, its records or the memory it needs even with
        // its colours gone, is refused before the colour question is asked about it.
        if (const EPsdError checked = CheckPsdLayered(path, true, true); checked != EPsdError::kNone)
            return fail(checked);
        ignoreColour = ShowMessageBox(host->GetForm(), GetMessageText(kMsgIgnoreColour), kMessageIconQuestion,
                                      kMessageButtonsYesNo) == kMessageAnswerYes;
    }
    std::unique_ptr<CMangaEngine> document = host->MakeDocument();
    // Without a document there is nothing to load into: this returns before the progress window
    // opens and shows no message here.
    if (!document) return false;
    host->ProgressBegin();
    EPsdError error = EPsdError::kNone;
    const bool loaded = LoadPsdLayered(path, document.get(), true, ignoreColour, GetProgramProgress(), &error);
    host->ProgressEnd();
    // Ownership passes to the host with the move. If loading fails, the document is freed on
    // return; a document that loads but is not shown ends in fail as well.
    if (loaded && host->ShowDocument(std::move(document), name, recent)) return true;
    return fail(error);
}

}  // namespace tavu
