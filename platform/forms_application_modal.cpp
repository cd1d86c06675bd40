#include "platform/forms_application_modal.h"

#include <QWidget>

#include "platform/forms_form.h"

namespace platform {

void SetApplicationModal(TForm* form, bool modal) {
    if (!form || !form->WindowWidget()) return;
    QWidget* w = form->WindowWidget();
    const bool shown = w->isVisible();
    // The toolkit takes a new modality only while the window is hidden.
    if (shown) w->hide();
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (shown) w->show();
}

}  // namespace platform
