/*
 * Keeps a QPlainTextEdit and the string list lines_ holding the same text, whichever of the two is
 * changed. Typing passes through the textChanged handler into the list; a change to the list
 * passes through ShowLines into the widget. syncing_ is set during either copy so that it does not
 * start the other, and both paths then store the new text in lastText_ and fire OnChange.
 */
#include "platform/forms_memo.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "platform/gdi_font_vertical.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TMemo::TMemo(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QPlainTextEdit>(this);
    w->scrollsWithWheel = true;
    w->setUndoRedoEnabled(false);
    w->setLineWrapMode(QPlainTextEdit::NoWrap);
    w->resize(185, 89);
    lines_.OnChanged = [this] { ShowLines(); };
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, w] {
        if (syncing_) return;
        // lastText_ still holds the text from before this edit, so it has to be saved before it is
        // overwritten below.
        undoText_ = lastText_;
        canUndo_ = true;
        syncing_ = true;
        QString text = w->toPlainText();
        std::string sjis = FromQString(text);
        // The list holds lines; typing edits them without telling the widget back.
        auto changed = std::move(lines_.OnChanged);
        lines_.SetText(sjis);
        lines_.OnChanged = std::move(changed);
        lastText_ = lines_.Text();
        syncing_ = false;
        Fire(OnChange, this);
    });
    AttachWidget(w);
}

void TMemo::ShowLines() {
    if (syncing_) return;
    auto* w = static_cast<QPlainTextEdit*>(widget_);
    std::string text;
    for (int i = 0; i < lines_.Count(); ++i) {
        // Breaks go only between lines: "a" and "b" give "a\nb", with no empty line after them.
        if (i) text += '\n';
        text += lines_.Strings(i);
    }
    syncing_ = true;
    w->setPlainText(ToQString(text));
    syncing_ = false;
    lastText_ = lines_.Text();
    Fire(OnChange, this);
}

void TMemo::Undo() {
    if (!canUndo_) return;
    // The two texts trade places, so a second call brings back what the first undid: with "a" in
    // undoText_ and "ab" in lastText_, the memo returns to "a" and undoText_ becomes "ab".
    const std::string previous = undoText_;
    undoText_ = lastText_;
    lines_.SetText(previous);
}

void TMemo::SetWordWrap(bool wrap) {
    static_cast<QPlainTextEdit*>(widget_)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                                : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle style) {
    auto* w = static_cast<QPlainTextEdit*>(widget_);
    const bool across = style == TScrollStyle::Horizontal || style == TScrollStyle::Both;
    const bool down = style == TScrollStyle::Vertical || style == TScrollStyle::Both;
    w->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    w->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetReadOnly(bool readOnly) {
    static_cast<QPlainTextEdit*>(widget_)->setReadOnly(readOnly);
}

void TMemo::SetFont(const std::string& face, int pixelHeight) {
    // A control shows a vertical face's text in the horizontal family.
    QFont f(detail::QtFamilyOf(face));
    // QFont needs a pixel size above zero.
    f.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    widget_->setFont(f);
}

}  // namespace platform
