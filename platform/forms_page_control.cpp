/*
 * Shows tab sheets in a QTabWidget, with sheets_ listing them in the order they were created. Each
 * sheet's constructor adds its surface to the tab widget and itself to sheets_, so page indexes
 * and tab indexes start out equal. A tab the user picks fires OnChange through currentChanged,
 * while SetActivePage blocks that signal.
 */
#include "platform/forms_page_control.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

TPageControl::TPageControl(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
    auto* w = new detail::Host<QTabWidget>(this);
    w->resize(289, 193);
    QObject::connect(w, &QTabWidget::currentChanged, w, [this] { Fire(OnChange, this); });
    AttachWidget(w);
}

int TPageControl::PageCount() const {
    return int(sheets_.size());
}

TTabSheet* TPageControl::Pages(int index) const {
    // An index out of range gives null, which SetActivePage ignores, so SetActivePageIndex leaves
    // the current page alone.
    if (index < 0 || index >= PageCount()) return nullptr;
    return sheets_[size_t(index)];
}

TTabSheet* TPageControl::ActivePage() const {
    auto* w = static_cast<QTabWidget*>(widget_);
    return dynamic_cast<TTabSheet*>(detail::ControlOf(w->currentWidget()));
}

void TPageControl::SetActivePage(TTabSheet* page) {
    auto* w = static_cast<QTabWidget*>(widget_);
    if (!page || !page->Widget()) return;
    QSignalBlocker block(w);
    w->setCurrentWidget(page->Widget());
}

int TPageControl::ActivePageIndex() const {
    TTabSheet* p = ActivePage();
    return p ? p->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(Pages(index));
}

void TPageControl::SetTabsFitWidth(bool fit) {
    QTabBar* bar = static_cast<QTabWidget*>(widget_)->tabBar();
    // Either the captions are shortened to fit, or they stay whole and scroll buttons reach the
    // tabs that do not.
    bar->setUsesScrollButtons(!fit);
    bar->setExpanding(false);
    bar->setElideMode(fit ? Qt::ElideRight : Qt::ElideNone);
    bar->setStyleSheet(fit ? QStringLiteral("QTabBar::tab { padding: 2px 3px; min-width: 0px; }") : QString());
}

int TPageControl::TabsWidth() const {
    QTabBar* bar = static_cast<QTabWidget*>(widget_)->tabBar();
    // The bar measures each tab with its whole caption, whatever it shortens where it has less room.
    bar->ensurePolished();
    return bar->sizeHint().width();
}

TTabSheet::TTabSheet(TPageControl* pageControl, std::string name)
    : TWinControl(pageControl, std::move(name)), pages_(pageControl) {
    auto* w = new detail::SurfaceWidget(this, nullptr);
    widget_ = nullptr;
    auto* tabs = static_cast<QTabWidget*>(pageControl->Widget());
    {
        // The first tab added becomes the current one, which would fire OnChange during
        // construction.
        QSignalBlocker block(tabs);
        tabs->addTab(w, QString());
    }
    pageControl->sheets_.push_back(this);
    widget_ = w;
    // The tab widget owns the surface and may destroy it before the sheet goes.
    QObject::connect(w, &QObject::destroyed, w, [this] { widget_ = nullptr; });
}

TTabSheet::~TTabSheet() {
    auto& list = pages_->sheets_;
    // Later sheets move down: with A, B and C, deleting A gives B index 0.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Counts hidden sheets too.
int TTabSheet::PageIndex() const {
    auto& list = pages_->sheets_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TTabSheet::SetTabVisible(bool visible) {
    tabVisible_ = visible;
    auto* tabs = static_cast<QTabWidget*>(pages_->Widget());
    // indexOf answers -1 once the surface is gone; tabVisible_ is kept all the same.
    const int i = tabs->indexOf(widget_);
    if (i >= 0) tabs->setTabVisible(i, visible);
}

void TTabSheet::ApplyCaption() {
    auto* tabs = static_cast<QTabWidget*>(pages_->Widget());
    const int i = tabs->indexOf(widget_);
    if (i >= 0) tabs->setTabText(i, ToQString(Caption()));
}

}  // namespace platform
