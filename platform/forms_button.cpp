/*
 * Joins the form model's buttons to Qt's push and tool buttons: the widget's clicked signal
 * becomes Click or DoClick, while caption, default mark and pressed state go the other way into
 * the widget. TBitBtn objects register in one shared list, through which a language switch reaches
 * them to swap the words "OK" and "Cancel". Their picture is left to a helper object that watches
 * the widget and drops the icon where it does not fit. Speed buttons of one group find each other
 * through their parent's controls.
 */
#include "platform/forms_button.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "platform/forms_form.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"
#include "platform/toolkit_language.h"
#include "support/textcode/sjis_utf8.h"

namespace platform {

TButton::TButton(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QPushButton>(this);
    // HostRelease then reports no click for a mouse release, so that one press gives one click,
    // the one from the clicked signal.
    w->clickByWidget = true;
    // In a QDialog an auto-default button takes over Enter as soon as it has the focus, whatever
    // SetDefault chose.
    w->setAutoDefault(false);
    w->resize(75, 25);
    QObject::connect(w, &QPushButton::clicked, w, [this] { Click(); });
    AttachWidget(w);
}

void TButton::ApplyCaption() {
    static_cast<QPushButton*>(widget_)->setText(ToQString(Caption()));
}

void TButton::SetDefault(bool d) {
    default_ = d;
    static_cast<QPushButton*>(widget_)->setDefault(d);
}

void TButton::Click() {
    // A result of 0 leaves the form's result alone. The handler runs last, so a result it sets on
    // the form comes after the button's.
    if (modalResult_ != 0)
        if (TForm* f = ParentForm()) f->SetModalResult(modalResult_);
    DoClick();
}

namespace {

// The live OK and Cancel buttons, which follow the language. The list outlives every button, those
// of forms that go only as the program ends included.
std::vector<TBitBtn*>& LiveBitBtns() {
    static auto* buttons = new std::vector<TBitBtn*>;
    return *buttons;
}

// The words of the kinds in Shift-JIS, as the toolkit's own dialogs say them.
const std::string& KindWord(TBitBtnKind kind, TToolkitLanguage language) {
    static const std::string ok = "OK";
    // Captions are held in Shift-JIS, so the word is converted once to compare byte for byte with
    // them.
    static const std::string cancelJapanese = tavu::Utf8ToSjis(reinterpret_cast<const char*>(u8"キャンセル"));
    static const std::string cancelEnglish = "Cancel";
    static const std::string none;
    if (kind == TBitBtnKind::OK) return ok;
    if (kind == TBitBtnKind::Cancel)
        return language == TToolkitLanguage::Japanese ? cancelJapanese : cancelEnglish;
    // Custom has no word; SetKind and IsKindWord turn it away before they ask.
    return none;
}

// The kind's picture beside the caption, shown only where both fit the button's width: the word of
// the interface language may leave it no room.
class KindPictureFit : public QObject {
public:
    // The button is also this object's Qt parent, so the helper goes with it unless SetKind has
    // replaced it before.
    KindPictureFit(QPushButton* button, QIcon picture)
        : QObject(button), button_(button), picture_(std::move(picture)) {
        button->installEventFilter(this);
        Refit();
    }
    void Refit() {
        const QFontMetrics fm = button_->fontMetrics();
        const int margin = button_->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button_);
        // Ampersands mark accelerator keys and are not drawn, so they take no width. A text of 40
        // pixels, an icon of 16 and margins of 6 need 40 + 16 + 4 + 12 = 72, which fits a width of
        // 75.
        const int need = fm.horizontalAdvance(QString(button_->text()).remove(QLatin1Char('&'))) +
                         button_->iconSize().width() + 4 + 2 * margin;
        const bool fits = need <= button_->width();
        // True only where the icon has to change: it fits and is absent, or does not fit and is
        // there. Other resizes leave the widget alone.
        if (fits == button_->icon().isNull()) button_->setIcon(fits ? picture_ : QIcon());
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            Refit();
        // Only watches: the button still handles the event itself.
        return false;
    }

private:
    QPushButton* button_;
    QIcon picture_;
};

// Both languages are compared, so that a word set before a language switch is still recognised
// after it.
bool IsKindWord(TBitBtnKind kind, const std::string& text) {
    return kind != TBitBtnKind::Custom &&
           (text == KindWord(kind, TToolkitLanguage::Japanese) || text == KindWord(kind, TToolkitLanguage::English));
}

}  // namespace

TBitBtn::TBitBtn(TWinControl* parent, std::string name, TBitBtnKind kind) : TButton(parent, std::move(name)) {
    LiveBitBtns().push_back(this);
    SetKind(kind);
}

TBitBtn::~TBitBtn() {
    auto& live = LiveBitBtns();
    // FollowToolkitLanguage calls into every entry, so a button must leave the list before it is
    // gone.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    auto* w = static_cast<QPushButton*>(widget_);
    if (kind == TBitBtnKind::Custom) return;
    if (kind == TBitBtnKind::OK) {
        SetModalResult(mrOk);
        SetDefault(true);
    } else {
        SetModalResult(mrCancel);
        SetCancel(true);
    }
    if (Caption().empty()) SetCaption(KindWord(kind, ToolkitLanguage()));
    const QStyle::StandardPixmap picture =
        kind == TBitBtnKind::OK ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton;
    // Deleting the helper also takes its event filter off the button, so repeated calls do not
    // pile up filters. The first call deletes null.
    delete pictureFit_;
    pictureFit_ = new KindPictureFit(w, w->style()->standardIcon(picture));
}

bool TBitBtn::ShowsKindWord() const {
    return IsKindWord(kind_, Caption());
}

void TBitBtn::SetCaption(const std::string& caption) {
    // "Cancel" set on a Cancel button while the toolkit speaks Japanese is stored as the Japanese
    // word; other text passes unchanged.
    TButton::SetCaption(IsKindWord(kind_, caption) ? KindWord(kind_, ToolkitLanguage()) : caption);
    // The new text may need more or less room. There is no helper yet when SetKind sets the first
    // caption.
    if (pictureFit_) static_cast<KindPictureFit*>(pictureFit_)->Refit();
}

void TBitBtn::FollowToolkitLanguage() {
    // Setting the same caption again is enough, because SetCaption exchanges the word. The
    // toolkit's language must have switched before this runs.
    for (TBitBtn* button : LiveBitBtns())
        if (button->ShowsKindWord()) button->SetCaption(button->Caption());
}

TSpeedButton::TSpeedButton(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QToolButton>(this);
    w->clickByWidget = true;
    // A press leaves the focus where it is, for example in the edit box being typed in.
    w->setFocusPolicy(Qt::NoFocus);
    w->resize(23, 22);
    QObject::connect(w, &QToolButton::clicked, w, [this] {
        // A checkable button has already toggled when clicked arrives, so a second click on the
        // one that is down would raise it; this puts it back before the handler runs.
        if (groupIndex_ > 0) SetDown(true);
        DoClick();
    });
    AttachWidget(w);
}

void TSpeedButton::ApplyCaption() {
    static_cast<QToolButton*>(widget_)->setText(StripAccelerators(ToQString(Caption())));
}

void TSpeedButton::SetFlat(bool flat) {
    static_cast<QToolButton*>(widget_)->setAutoRaise(flat);
}

void TSpeedButton::SetGlyph(const uint32_t* pixels, int width, int height) {
    // QImage only borrows the caller's pixels, so copy() below gives the icon its own and the
    // array may go after the call. Rows follow each other without padding: a width of 16 makes 64
    // bytes a row.
    QImage img(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(width) * 4,
               QImage::Format_ARGB32);
    auto* w = static_cast<QToolButton*>(widget_);
    w->setIcon(QIcon(QPixmap::fromImage(img.copy())));
    w->setIconSize(QSize(width, height));
}

bool TSpeedButton::Down() const {
    return static_cast<QToolButton*>(widget_)->isChecked();
}

void TSpeedButton::SetDown(bool down) {
    auto* w = static_cast<QToolButton*>(widget_);
    // Qt ignores setChecked on a button that is not checkable, so this comes first.
    w->setCheckable(down || groupIndex_ > 0);
    w->setChecked(down);
    // A group reaches no further than one parent. SetDown(false) does not enter this block, so the
    // calls below go one level deep.
    if (down && groupIndex_ > 0 && parent_) {
        for (int i = 0; i < parent_->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(parent_->Controls(i));
            if (other && other != this && other->groupIndex_ == groupIndex_) other->SetDown(false);
        }
    }
}

}  // namespace platform
