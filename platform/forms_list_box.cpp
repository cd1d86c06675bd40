/*
 * Shows a string list in a Qt list widget, rebuilding every line whenever the strings or the line
 * height change. The widget itself holds the chosen row, with -1 for none. Changes made by the
 * program run with the widget's signals blocked, while a user's click on a line reaches DoClick
 * through itemClicked.
 */
#include "platform/forms_list_box.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

// The toolkit's list makes its first line current when it gets the focus with none chosen; a list
// box of the platform keeps "nothing chosen" until the user picks a line.
class ListHost : public detail::Host<QListWidget> {
public:
    using Host::Host;

protected:
    void focusInEvent(QFocusEvent* e) override {
        // Read before the base handler, which may choose a row; a row that was already chosen is
        // left alone.
        const bool none = currentRow() < 0;
        Host::focusInEvent(e);
        if (none && currentRow() >= 0) {
            QSignalBlocker block(this);
            setCurrentRow(-1);
        }
    }
};

}  // namespace

TListBox::TListBox(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new ListHost(this);
    w->scrollsWithWheel = true;
    w->viewport()->setMouseTracking(true);
    detail::BindWidget(w->viewport(), this);
    w->resize(121, 97);
    items_.OnChanged = [this] { ShowItems(); };
    w->clickByWidget = true;
    QObject::connect(w, &QListWidget::itemClicked, w, [this] { DoClick(); });
    AttachWidget(w);
}

void TListBox::ShowItems() {
    auto* w = static_cast<QListWidget*>(widget_);
    QSignalBlocker block(w);
    // Must be read before clear() loses it. The choice is kept by position, not text: row 4 stays
    // 4 while five lines remain, but with three it becomes -1.
    const int index = w->currentRow();
    w->clear();
    for (const std::string& s : items_.Items()) {
        auto* item = new QListWidgetItem(ToQString(s), w);
        item->setSizeHint(QSize(0, itemHeight_));
    }
    w->setCurrentRow(index < w->count() ? index : -1);
}

int TListBox::ItemIndex() const {
    return static_cast<QListWidget*>(widget_)->currentRow();
}

void TListBox::SetItemIndex(int index) {
    auto* w = static_cast<QListWidget*>(widget_);
    QSignalBlocker block(w);
    w->setCurrentRow(index >= 0 && index < w->count() ? index : -1);
}

void TListBox::SetItemHeight(int height) {
    itemHeight_ = height;
    // The height is stored in each item's size hint, so existing lines take it only when rebuilt.
    ShowItems();
}

}  // namespace platform
