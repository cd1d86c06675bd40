// File > New: the new-image dialog's size page or template made into a new document window.
#include <string>

#include "app/main_form.h"
#include "document/manga_engine.h"
#include "document_window/mdi_child.h"
#include "formats/native/new_document.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_page_control.h"
#include "platform/forms_list_box.h"
#include "settings/form_new.h"
#include "support/message_box.h"
#include "support/wait_cursor.h"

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
    TMDIChild* child = CreateChild("Untitled");
    CWaitCursorScope wait;
    ClampCanvasSize(width, height);
    if (!NewDocumentWithSettings(child->document, width, height, dpi, kind, coloured, colour, paperType)) {
        ShowMessageBox(this, "Not enough memory\n\n" +
                                 std::to_string(int64_t(width) * height * 4 / 1024 / 1024) + " MB",
                       kMessageIconWarning, kMessageButtonsOk);
        child->Close();
        return nullptr;
    }
    child->undo.Clear();
    child->view.RefreshViewCaches(true, 0, -1);
    PrepareDocumentWindow(child);
    ResizeCanvasWindows();
    return child;
}

}  // namespace tavu
