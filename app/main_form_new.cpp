// File > New: the new-image dialog's size page or template made into a new document window.
#include <string>

#include "app/main_form.h"
#include "document/document_growth.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/images/picture_memory.h"
#include "formats/native/new_document.h"
#include "image/picture_size_note.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_list_box.h"
#include "platform/forms_page_control.h"
#include "settings/form_new.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

void TMainForm::FileNewItemClick(TObject*) {
    if (IsCommandRefused()) return;
    TFormNew& form = NewImageForm();
    form.RefreshStyleList();
    form.ComboBoxType->SetItemIndex(-1);
    form.ButtonDelete->SetEnabled(false);
    if (form.ShowModal() != mrOk) return;
    if (form.PageControl->ActivePageIndex() == 0) {
        // The dialog refuses OK while a value is unusable; nothing half-read is built.
        TNewImageRequest r;
        if (form.ReadRequest(&r) != ENewImageCheck::kOk) return;
        form.Styles.AddStyle(r.style);
        NewDocumentWithStyle(r.width, r.height, r.dpi, r.layerKind, r.coloured, r.colour, r.paperType);
    } else {
        const std::string path = form.GetTemplatePath();
        if (!path.empty()) OpenTemplateDocument(this, path);
    }
    RefreshAfterCommand();
}

TMDIChild* TMainForm::NewDocument(int32_t width, int32_t height, uint8_t kind, int32_t dpi) {
    return NewDocumentWithStyle(width, height, dpi, kind, true, 0xFFFFFFFFu, -1);
}

TMDIChild* TMainForm::NewDocumentWithStyle(int32_t width, int32_t height, int32_t dpi, int32_t kind, bool coloured,
                                           uint32_t colour, int32_t paperType) {
    if (dpi <= 0) dpi = 600;
    CWaitCursorScope wait;
    ClampCanvasSize(width, height);
    // Weighed before anything is made: the page, its layers as they start, empty, and its window.
    const int backgroundLayers = coloured || (paperType >= 0 && paperType < kComicPresetCount) ? 1 : 0;
    const uint8_t layerKind = uint8_t(kind >= 0 && kind <= 3 ? kind : 0);
    if (!AllowDocumentGrowth(CMangaEngine(nullptr, nullptr),
                             NewDocumentCourse(width, height, layerKind, backgroundLayers,
                                               DocumentWindowBytes())))
        return nullptr;
    // The document is made before its window, so that running out of memory leaves no window.
    const CPictureSizeNote note(width, height);
    std::unique_ptr<CMangaEngine> document = MakeDocument();
    if (!NewDocumentWithSettings(document.get(), width, height, dpi, kind, coloured, colour, paperType)) {
        ShowMessageBox(this, NotEnoughMemoryText(width, height), kMessageIconWarning, kMessageButtonsOk);
        return nullptr;
    }
    return ShowNewDocument(std::move(document), "Untitled", [this](TMDIChild* child) {
        PrepareDocumentWindow(child);
        ResizeCanvasWindows();
    });
}

}  // namespace tavu
