/*
 * Backs the combo box with a QComboBox that shows a copy of the string list held here: a change of
 * the list rebuilds the entries, while index and text are read from the widget. Changes by code
 * run with the widget's signals blocked; the events come from what the user does, activated for a
 * choice and textEdited for typing.
 */
#include "platform/forms_combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TComboBox::TComboBox(TWinControl* parent, std::string name, TComboBoxStyle style)
    : TControl(parent, std::move(name)), style_(style) {
    auto* w = new detail::Host<QComboBox>(this);
    w->wheelNeedsFocus = true;
    w->setEditable(style == TComboBoxStyle::DropDown);
    w->setInsertPolicy(QComboBox::NoInsert);
    // Qt gives an editable box a completer, which would finish the user's typing with entries of
    // the list.
    if (w->isEditable()) w->setCompleter(nullptr);
    w->setFocusPolicy(Qt::StrongFocus);
    w->resize(145, 21);
    items_.OnChanged = [this] { ShowItems(); };
    QObject::connect(w, &QComboBox::activated, w, [this] {
        if (OnSelect)
            Fire(OnSelect, this);
        else
            Fire(OnChange, this);
    });
    if (QLineEdit* edit = w->lineEdit()) {
        // The edit field is a widget of its own; bound here, it leads ControlOf to the combo box
        // as well.
        detail::BindWidget(edit, this);
        QObject::connect(edit, &QLineEdit::textEdited, w, [this] { Fire(OnChange, this); });
    }
    AttachWidget(w);
}

void TComboBox::ShowItems() {
    auto* w = static_cast<QComboBox*>(widget_);
    QSignalBlocker block(w);
    // An index of 4 stays with 5 or more entries and becomes -1 with fewer. Even -1 has to be set
    // again, because Qt selects the first entry added to an empty box.
    const int index = w->currentIndex();
    // Clearing the list and setting the index both overwrite the edit field, so typed text is put
    // aside and restored last.
    const QString text = w->isEditable() ? w->currentText() : QString();
    w->clear();
    for (const std::string& s : items_.Items()) w->addItem(ToQString(s));
    // A list that changed under the selection keeps the index while it still exists.
    w->setCurrentIndex(index < w->count() ? index : -1);
    if (w->isEditable()) w->setEditText(text);
}

int TComboBox::ItemIndex() const {
    return static_cast<QComboBox*>(widget_)->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    auto* w = static_cast<QComboBox*>(widget_);
    QSignalBlocker block(w);
    w->setCurrentIndex(index >= 0 && index < w->count() ? index : -1);
    if (index < 0 && w->isEditable()) w->setEditText(QString());
}

std::string TComboBox::Text() const {
    return FromQString(static_cast<QComboBox*>(widget_)->currentText());
}

void TComboBox::SetText(const std::string& text) {
    auto* w = static_cast<QComboBox*>(widget_);
    QSignalBlocker block(w);
    const QString q = ToQString(text);
    if (w->isEditable()) {
        QSignalBlocker blockEdit(w->lineEdit());
        w->setEditText(q);
        w->setCurrentIndex(w->findText(q, Qt::MatchExactly));
        // Setting the index replaced the text with the entry's, or with nothing at -1. In a list
        // of 8, 10 and 12, "11" ends with index -1 and its text intact.
        w->setEditText(q);
    } else {
        // A text that matches no entry leaves nothing chosen.
        w->setCurrentIndex(w->findText(q, Qt::MatchExactly));
    }
}

void TComboBox::SelectAll() {
    if (QLineEdit* edit = static_cast<QComboBox*>(widget_)->lineEdit()) edit->selectAll();
}

void TComboBox::SetDropDownCount(int count) {
    static_cast<QComboBox*>(widget_)->setMaxVisibleItems(count);
}

}  // namespace platform
