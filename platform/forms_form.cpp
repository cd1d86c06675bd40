#include "platform/forms_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_menus.h"
#include "platform/gdi_canvas.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"
#include "platform/services_drop_files.h"

namespace platform {

namespace {

TFormShowHook gShowHook = nullptr;
uint64_t gNextSerial = 0;

std::vector<TForm*>& Registry() {
    static std::vector<TForm*> forms;
    return forms;
}

// The top-level window of a form: the menu bar on top, the client area below.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {}
    void Layout() {
        QMenuBar* bar = form_->Menu() ? form_->Menu()->MenuBar() : nullptr;
        int top = 0;
        if (bar) {
            const int h = bar->sizeHint().height();
            bar->setGeometry(0, 0, width(), h);
            top = h;
        }
        if (QWidget* client = form_->ContainerWidget())
            client->setGeometry(0, top, width(), std::max(0, height() - top));
    }
    int MenuHeight() const {
        QMenuBar* bar = form_->Menu() ? form_->Menu()->MenuBar() : nullptr;
        return bar ? bar->sizeHint().height() : 0;
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        Layout();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        form_->HandleCloseRequest();
    }
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        form_->HandleShown(true);
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        form_->HandleShown(false);
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate && form_->FormStyle() != TFormStyle::MDIChild)
            form_->HandleActivation(true);
        else if (e->type() == QEvent::WindowDeactivate && form_->FormStyle() != TFormStyle::MDIChild)
            form_->HandleActivation(false);
        return QWidget::event(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (e->mimeData()->hasUrls()) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override {
        std::vector<QString> names;
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) names.push_back(url.toLocalFile());
        e->acceptProposedAction();
        DeliverDroppedFiles(form_, names);
    }

private:
    TForm* form_;
};

// The workspace of a multiple-document frame: fills what the aligned controls leave.
class TMdiClient : public TControl {
public:
    explicit TMdiClient(TForm* frame) : TControl(frame, "") {
        auto* area = new detail::Host<QMdiArea>(this);
        area->setBackground(area->palette().brush(QPalette::Dark));
        area->setActivationOrder(QMdiArea::StackingOrder);
        AttachWidget(area);
        SetAlign(TAlign::Client);
        area_ = area;
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, frame](QMdiSubWindow* sub) {
            TForm* next = sub ? dynamic_cast<TForm*>(detail::ControlOf(sub->widget())) : nullptr;
            if (next == active_) return;
            TForm* previous = active_;
            active_ = next;
            if (previous) previous->HandleActivation(false);
            if (next) next->HandleActivation(true);
            (void)frame;
        });
        filter_ = new DblClickFilter(frame);
        area->viewport()->installEventFilter(filter_);
    }
    ~TMdiClient() override { delete filter_; }
    QMdiArea* Area() const { return area_; }
    void Forget(TForm* child) {
        if (active_ == child) active_ = nullptr;
    }

private:
    class DblClickFilter : public QObject {
    public:
        explicit DblClickFilter(TForm* frame) : frame_(frame) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonDblClick) frame_->DoDblClick();
            return false;
        }
        TForm* frame_;
    };
    QMdiArea* area_ = nullptr;
    TForm* active_ = nullptr;
    DblClickFilter* filter_ = nullptr;
};

TMdiClient* MdiClientOf(const TForm* frame) {
    for (int i = 0; i < frame->ControlCount(); ++i)
        if (auto* m = dynamic_cast<TMdiClient*>(frame->Controls(i))) return m;
    return nullptr;
}

}  // namespace

TForm::TForm(std::string className, TFormStyle style, TBorderStyle border)
    : TWinControl(nullptr, className, nullptr),
      className_(std::move(className)),
      serial_(++gNextSerial),
      style_(style),
      border_(border) {
    SetVisibleState(false);
    auto* window = new FormWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setMouseTracking(true);
    detail::BindWidget(window, this);
    auto* client = new detail::SurfaceWidget(this, window);
    client->setFocusPolicy(Qt::ClickFocus);
    client_ = client;
    QObject::connect(client, &QObject::destroyed, window, [this] { client_ = nullptr; });
    AttachWidget(window);
    window->hide();
    Registry().push_back(this);

    if (style_ == TFormStyle::MDIChild) {
        TForm* frame = Application().MainForm();
        if (frame && frame->MdiArea()) {
            QMdiSubWindow* sub = frame->MdiArea()->addSubWindow(window);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            subWindow_ = sub;
        }
    } else {
        ApplyWindowFlags();
    }
    if (style_ == TFormStyle::MDIForm) {
        auto* mdi = new TMdiClient(this);
        mdiArea_ = mdi->Area();
    }
    ResizeWindow(320, 240);
    LayoutWindow();
    if (style_ == TFormStyle::MDIChild) SetVisible(true);
}

TForm::~TForm() {
    auto& reg = Registry();
    reg.erase(std::remove(reg.begin(), reg.end(), this), reg.end());
    if (style_ == TFormStyle::MDIChild) {
        if (TForm* frame = Application().MainForm())
            if (TMdiClient* mdi = MdiClientOf(frame)) mdi->Forget(this);
    }
    delete canvas_;
    canvas_ = nullptr;
    DestroyComponents();
    menu_ = nullptr;
    if (client_) QObject::disconnect(client_, &QObject::destroyed, nullptr, nullptr);
    client_ = nullptr;
    if (subWindow_) {
        QWidget* sub = subWindow_;
        subWindow_ = nullptr;
        if (widget_) {
            QObject::disconnect(widget_, &QObject::destroyed, nullptr, nullptr);
            detail::BindWidget(widget_, nullptr);
            widget_->setParent(nullptr);
        }
        delete sub;
    }
}

QWidget* TForm::WindowWidget() const {
    return subWindow_ ? subWindow_ : widget_;
}

void TForm::ApplyWindowFlags() {
    QWidget* w = widget_;
    if (!w) return;
    Qt::WindowFlags flags = Qt::Window;
    QWidget* owner = nullptr;
    TForm* main = Application().MainForm();
    const bool isMain = main == this || main == nullptr;
    switch (border_) {
        case TBorderStyle::ToolWindow:
        case TBorderStyle::SizeToolWin:
            flags = Qt::Tool;
            break;
        case TBorderStyle::Dialog:
            flags = Qt::Dialog;
            break;
        case TBorderStyle::None:
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        default:
            break;
    }
    if (style_ == TFormStyle::StayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (icons_ == 0) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!isMain && main &&
        (border_ == TBorderStyle::ToolWindow || border_ == TBorderStyle::SizeToolWin ||
         border_ == TBorderStyle::Dialog))
        owner = main->WindowWidget();
    const bool wasVisible = w->isVisible();
    const QRect g = w->geometry();
    w->setParent(owner, flags);
    w->setGeometry(g);
    if (wasVisible) w->show();
}

void TForm::SetBorderStyle(TBorderStyle border) {
    if (border_ == border) return;
    border_ = border;
    if (style_ != TFormStyle::MDIChild) ApplyWindowFlags();
    ResizeWindow(widget_->width(), widget_->height());
}

bool TForm::UserSizable() const {
    if (style_ == TFormStyle::MDIChild) return true;
    return border_ == TBorderStyle::Sizeable || border_ == TBorderStyle::SizeToolWin;
}

void TForm::ResizeWindow(int w, int h) {
    // A form with a fixed border keeps the size the program gives it: the user cannot drag its edges,
    // while the program itself may still size it.
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget_->resize(w, h);
    if (!UserSizable()) widget_->setFixedSize(w, h);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    icons_ = icons;
    if (style_ != TFormStyle::MDIChild) ApplyWindowFlags();
}

void TForm::ApplyCaption() {
    const QString title = ToQString(TControl::Caption());
    if (widget_) widget_->setWindowTitle(title);
    if (subWindow_) subWindow_->setWindowTitle(title);
}

namespace {

// Frame sizes seen on shown windows, per kind of border, for windows not shown yet (the window
// manager adds the frame only when a window is mapped; without this, sizes saved with the frame would
// grow by it at each start).
struct FrameExtras {
    int w = 0;
    int h = 0;
};

FrameExtras& KnownFrame(bool tool) {
    static FrameExtras normal, toolFrame;
    return tool ? toolFrame : normal;
}

}  // namespace

int TForm::FrameExtraW() const {
    if (subWindow_) return subWindow_->width() - (widget_ ? widget_->width() : 0);
    const bool tool = border_ == TBorderStyle::ToolWindow || border_ == TBorderStyle::SizeToolWin;
    if (!widget_->isVisible()) return KnownFrame(tool).w;
    const int extra = widget_->frameGeometry().width() - widget_->width();
    if (extra > 0) KnownFrame(tool).w = extra;
    return extra;
}

int TForm::FrameExtraH() const {
    if (subWindow_) return subWindow_->height() - (widget_ ? widget_->height() : 0);
    const bool tool = border_ == TBorderStyle::ToolWindow || border_ == TBorderStyle::SizeToolWin;
    if (!widget_->isVisible()) return KnownFrame(tool).h;
    const int extra = widget_->frameGeometry().height() - widget_->height();
    if (extra > 0) KnownFrame(tool).h = extra;
    return extra;
}

int TForm::Left() const {
    return subWindow_ ? subWindow_->x() : widget_->frameGeometry().x();
}
int TForm::Top() const {
    return subWindow_ ? subWindow_->y() : widget_->frameGeometry().y();
}
int TForm::Width() const {
    return subWindow_ ? subWindow_->width() : widget_->width() + FrameExtraW();
}
int TForm::Height() const {
    return subWindow_ ? subWindow_->height() : widget_->height() + FrameExtraH();
}
int TForm::ClientWidth() const {
    return client_ ? client_->width() : 0;
}
int TForm::ClientHeight() const {
    return client_ ? client_->height() : 0;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    if (subWindow_) {
        subWindow_->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
        return;
    }
    widget_->move(left, top);
    ResizeWindow(std::max(1, width - FrameExtraW()), std::max(1, height - FrameExtraH()));
    LayoutWindow();
}

void TForm::SetClientSize(int w, int h) {
    auto* window = static_cast<FormWindow*>(widget_);
    if (subWindow_) {
        const int dw = w - ClientWidth(), dh = h - ClientHeight();
        subWindow_->resize(subWindow_->width() + dw, subWindow_->height() + dh);
    }
    ResizeWindow(std::max(1, w), std::max(1, h + window->MenuHeight()));
    LayoutWindow();
}

void TForm::LayoutWindow() {
    if (!widget_) return;
    static_cast<FormWindow*>(widget_)->Layout();
    AlignControls();
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    if (!widget_) return;
    if (menu && menu->MenuBar()) {
        const int ch = ClientHeight();
        menu->MenuBar()->setParent(widget_);
        menu->MenuBar()->show();
        auto* window = static_cast<FormWindow*>(widget_);
        ResizeWindow(window->width(), ch + window->MenuHeight());
    }
    LayoutWindow();
}

TWindowState TForm::WindowState() const {
    const QWidget* w = WindowWidget();
    if (w->isMinimized()) return TWindowState::Minimized;
    if (w->isMaximized()) return TWindowState::Maximized;
    return TWindowState::Normal;
}

void TForm::SetWindowState(TWindowState state) {
    QWidget* w = WindowWidget();
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == TWindowState::Minimized) s |= Qt::WindowMinimized;
    if (state == TWindowState::Maximized) s |= Qt::WindowMaximized;
    w->setWindowState(s);
}

void TForm::PlaceAtShow() {
    if (style_ == TFormStyle::MDIChild) return;
    // Centred forms are centred each time they are shown.
    if (position_ == TPosition::ScreenCenter || position_ == TPosition::MainFormCenter) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        TForm* main = Application().MainForm();
        if (position_ == TPosition::MainFormCenter && main && main != this && main->Visible())
            area = main->WindowWidget()->frameGeometry();
        widget_->move(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
    }
}

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) {
        if (visible) WindowWidget()->show();
        return;
    }
    if (visible && gShowHook) gShowHook(this);
    SetVisibleState(visible);
    if (visible) {
        PlaceAtShow();
        if (subWindow_) {
            widget_->show();
            subWindow_->show();
        } else {
            widget_->show();
        }
        LayoutWindow();
    } else {
        WindowWidget()->hide();
    }
}

void TForm::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (subWindow_) subWindow_->setEnabled(enabled);
}

void TForm::BringToFront() {
    QWidget* w = WindowWidget();
    if (subWindow_ && mdiArea_ == nullptr) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(subWindow_))
            if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    }
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
}

bool TForm::Active() const {
    if (subWindow_) {
        auto* sub = qobject_cast<QMdiSubWindow*>(subWindow_);
        return sub && sub->mdiArea() && sub->mdiArea()->currentSubWindow() == sub;
    }
    return widget_->isActiveWindow();
}

bool TForm::CloseQuery() {
    if (style_ == TFormStyle::MDIForm) {
        for (int i = 0; i < MDIChildCount(); ++i)
            if (TForm* child = MDIChildren(i); child && !child->CloseQuery()) return false;
    }
    bool canClose = true;
    Fire(OnCloseQuery, this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = style_ == TFormStyle::MDIChild ? TCloseAction::Minimize : TCloseAction::Hide;
    Fire(OnClose, this, action);
    if (action == TCloseAction::None) return;
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
        case TCloseAction::Hide:
            SetVisible(false);
            break;
        case TCloseAction::Minimize:
            SetWindowState(TWindowState::Minimized);
            break;
        case TCloseAction::Free:
            SetVisible(false);
            Application().ReleaseForm(this);
            break;
        default:
            break;
    }
}

void TForm::HandleCloseRequest() {
    Close();
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result != 0 && modalLoop_) static_cast<QEventLoop*>(modalLoop_)->quit();
}

int TForm::ShowModal() {
    if (modal_) return mrNone;
    QWidget* w = WindowWidget();
    modalResult_ = mrNone;
    modal_ = true;
    if (Visible()) SetVisible(false);
    w->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
    QEventLoop loop;
    modalLoop_ = &loop;
    for (;;) {
        if (modalResult_ == mrNone && !Application().Terminated()) loop.exec();
        if (Application().Terminated()) {
            if (modalResult_ == mrNone) modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ == mrNone) continue;
        bool canClose = CloseQuery();
        TCloseAction action = TCloseAction::Hide;
        if (canClose) Fire(OnClose, this, action);
        if (!canClose || action == TCloseAction::None) {
            modalResult_ = mrNone;
            continue;
        }
        break;
    }
    modalLoop_ = nullptr;
    const int result = modalResult_;
    SetVisible(false);
    w->setWindowModality(Qt::NonModal);
    modal_ = false;
    return result;
}

void TForm::HandleShown(bool shown) {
    if (shown) {
        SetVisibleState(true);
        LayoutWindow();
        Fire(OnShow, this);
    } else {
        Fire(OnHide, this);
    }
}

void TForm::HandleActivation(bool active) {
    if (active)
        Fire(OnActivate, this);
    else
        Fire(OnDeactivate, this);
}

bool TForm::HandleDialogKey(int vk, QWidget* focus) {
    TControl* focused = detail::ControlAt(focus);
    if (vk == 13) {
        if (qobject_cast<QPlainTextEdit*>(focus)) return false;
        if (auto* b = dynamic_cast<TButton*>(focused); b && b->ParentForm() == this) {
            if (!b->Enabled()) return false;
            b->Click();
            return true;
        }
    }
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* b = dynamic_cast<TButton*>(Components(i));
        if (!b || !b->Showing() || !b->Enabled()) continue;
        if ((vk == 13 && b->Default()) || (vk == 27 && b->Cancel())) {
            b->Click();
            return true;
        }
    }
    return false;
}

TCanvas* TForm::Canvas() {
    if (!canvas_) canvas_ = new TCanvas(this);
    return canvas_;
}

TForm* TForm::ActiveMDIChild() const {
    if (!mdiArea_) return nullptr;
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub ? dynamic_cast<TForm*>(detail::ControlOf(sub->widget())) : nullptr;
}

int TForm::MDIChildCount() const {
    return mdiArea_ ? int(mdiArea_->subWindowList().size()) : 0;
}

TForm* TForm::MDIChildren(int index) const {
    if (!mdiArea_) return nullptr;
    QList<QMdiSubWindow*> list = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    std::reverse(list.begin(), list.end());
    if (index < 0 || index >= int(list.size())) return nullptr;
    return dynamic_cast<TForm*>(detail::ControlOf(list[index]->widget()));
}

void TForm::Cascade() {
    if (mdiArea_) mdiArea_->cascadeSubWindows();
}

void TForm::Tile() {
    if (mdiArea_) mdiArea_->tileSubWindows();
}

void TForm::SetAcceptFiles(bool accept) {
    widget_->setAcceptDrops(accept);
}

void SetFormShowHook(TFormShowHook hook) { gShowHook = hook; }

void RunFormShowHook(TForm* form) {
    if (gShowHook) gShowHook(form);
}

TForm* FindFormByClass(const std::string& className) {
    for (TForm* f : Registry())
        if (f->ClassName() == className) return f;
    return nullptr;
}

std::vector<TForm*> LiveForms() {
    return Registry();
}

TForm* ActiveForm() {
    QWidget* w = QApplication::activeWindow();
    if (!w) return nullptr;
    return dynamic_cast<TForm*>(detail::ControlOf(w));
}

}  // namespace platform
