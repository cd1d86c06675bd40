#include "platform/services_open_dialog.h"

#include <QWidget>

#include "platform/file_dialog_run.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

// A container with its own picture and no form, for the dialog's template area.
class TDialogArea : public TWinControl {
public:
    TDialogArea(TComponent* owner, std::string name) : TWinControl(owner, std::move(name), nullptr) {
        auto* w = new detail::SurfaceWidget(this, nullptr);
        w->resize(0, 0);
        AttachWidget(w);
    }
};

}  // namespace

TOpenDialog::TOpenDialog(TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {
    area_ = new TDialogArea(this, "TemplateArea");
}

TOpenDialog::~TOpenDialog() {
    // The area goes with the owned components, before this dialog's members.
    DestroyComponents();
}

bool TOpenDialog::Execute(TForm* parent) {
    detail::TFileDialogExtras extras;
    if (area_->Width() > 0 && area_->Height() > 0) extras.area = area_->Widget();
    extras.shown = [this] { DoShow(); };
    std::string last;
    extras.chosen = [this, &last](const QString& path) {
        std::string sjis;
        if (!path.isEmpty() && !FromQStringExact(path, sjis)) sjis.clear();
        // The list reports the same choice more than once (current entry, then selection).
        if (sjis == last) return;
        last = sjis;
        fileName = sjis;
        DoSelectionChange();
    };
    running_ = true;
    const bool confirmed = detail::RunFileDialog(*this, parent, &extras);
    running_ = false;
    return confirmed;
}

void TOpenDialog::DoShow() {
    Fire(OnShow, this);
}

void TOpenDialog::DoSelectionChange() {
    Fire(OnSelectionChange, this);
}

}  // namespace platform
