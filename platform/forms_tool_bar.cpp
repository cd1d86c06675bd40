/*
 * Builds a tool bar out of Qt tool buttons and takes their pictures from an indexed list of
 * equally sized images. A new button has its bar lay out the whole row, and a change of button
 * size does the same. The bar holds a plain pointer to the image list, and buttons reach it
 * through the bar whenever their index is set.
 */
#include "platform/forms_tool_bar.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "platform/qt_hosts.h"

namespace platform {

TImageList::TImageList(TComponent* owner, std::string name, int width, int height)
    : TComponent(owner, std::move(name)), width_(width), height_(height) {}

int TImageList::Add(const uint32_t* pixels) {
    images_.emplace_back(pixels, pixels + size_t(width_) * size_t(height_));
    return Count() - 1;
}

const uint32_t* TImageList::Image(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return images_[size_t(index)].data();
}

TToolBar::TToolBar(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
    auto* w = new detail::SurfaceWidget(this, nullptr);
    w->resize(150, 29);
    AttachWidget(w);
    SetAlign(TAlign::Top);
}

void TToolBar::SetButtonHeight(int h) {
    buttonHeight_ = h;
    LayoutButtons();
}

void TToolBar::SetButtonWidth(int w) {
    buttonWidth_ = w;
    LayoutButtons();
}

void TToolBar::SetImages(TImageList* images) {
    images_ = images;
    // Setting the index a button already has makes it fetch that picture from the new list, or
    // drop its icon when the list is null.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i))) b->SetImageIndex(b->ImageIndex());
}

void TToolBar::LayoutButtons() {
    int x = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<TToolButton*>(Controls(i));
        if (!b || !b->Visible()) continue;
        // With the default sizes a button, a separator and a button start at x = 0, 23 and 31; a
        // hidden button takes no room.
        const int w = b->IsSeparator() ? 8 : buttonWidth_;
        b->SetBounds(x, 0, w, buttonHeight_);
        x += w;
    }
}

TToolButton::TToolButton(TToolBar* bar, std::string name, bool separator)
    : TControl(bar, std::move(name)), bar_(bar), separator_(separator) {
    auto* w = new detail::Host<QToolButton>(this);
    w->setAutoRaise(true);
    w->setFocusPolicy(Qt::NoFocus);
    w->setEnabled(!separator);
    w->clickByWidget = true;
    QObject::connect(w, &QToolButton::clicked, w, [this] { DoClick(); });
    AttachWidget(w);
    // The bar finds its buttons by dynamic_cast, which recognises this one only once the TControl
    // base is built.
    bar->LayoutButtons();
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    TImageList* list = bar_->Images();
    const uint32_t* pixels = list ? list->Image(index) : nullptr;
    auto* w = static_cast<QToolButton*>(widget_);
    if (!pixels) {
        w->setIcon(QIcon());
        return;
    }
    // The QImage only borrows the list's pixels, in rows of width * 4 bytes (64 for a width of
    // 16).
    QImage img(reinterpret_cast<const uchar*>(pixels), list->Width(), list->Height(),
               qsizetype(list->Width()) * 4, QImage::Format_ARGB32);
    w->setIcon(QIcon(QPixmap::fromImage(img.copy())));
    w->setIconSize(QSize(list->Width(), list->Height()));
}

bool TToolButton::Down() const {
    return static_cast<QToolButton*>(widget_)->isChecked();
}

void TToolButton::SetDown(bool down) {
    auto* w = static_cast<QToolButton*>(widget_);
    // Qt ignores setChecked on a button that is not checkable, so this comes first.
    w->setCheckable(true);
    w->setChecked(down);
}

}  // namespace platform
