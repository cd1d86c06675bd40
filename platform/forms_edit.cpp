/*
 * Wraps a QLineEdit as a form control: the widget keeps the text, which is converted on its way in
 * and out, and its textChanged signal fires OnChange.
 */
#include "platform/forms_edit.h"

#include <QLineEdit>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TEdit::TEdit(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QLineEdit>(this);
    w->resize(121, 21);
    QObject::connect(w, &QLineEdit::textChanged, w, [this] { Fire(OnChange, this); });
    AttachWidget(w);
}

std::string TEdit::Text() const {
    return FromQString(static_cast<QLineEdit*>(widget_)->text());
}

void TEdit::SetText(const std::string& text) {
    auto* w = static_cast<QLineEdit*>(widget_);
    const QString q = ToQString(text);
    // Even with equal text, setText would move the cursor to the end and drop the selection.
    if (w->text() != q) w->setText(q);
}

void TEdit::SelectAll() {
    static_cast<QLineEdit*>(widget_)->selectAll();
}
void TEdit::SetReadOnly(bool readOnly) {
    static_cast<QLineEdit*>(widget_)->setReadOnly(readOnly);
}
void TEdit::SetMaxLength(int length) {
    // Zero or less restores QLineEdit's default limit: 0 gives 32767, 10 gives 10.
    static_cast<QLineEdit*>(widget_)->setMaxLength(length > 0 ? length : 32767);
}

}  // namespace platform
