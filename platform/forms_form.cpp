#include "platform/forms_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/app_application.h"
#include "platform/forms_button.h"
#include "platform/forms_menus.h"
#include "platform/gdi_canvas.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"
#include "platform/qt_window_frame.h"
#include "platform/services_screen.h"
#include "platform/toolkit_start_guard.h"
#include "platform/services_drop_files.h"
#include "platform/window_on_screen.h"

namespace platform {

namespace {

TFormShowHook gShowHook = nullptr;
uint64_t gNextSerial = 0;
// Modal loops whose result is set and which have not ended yet.
int gModalLoopsEnding = 0;

// Gives a shown top-level window the client rectangle r. The toolkit asks the window system only for
// what changed for the widget, and takes the rest from its native window, whose place and size are
// what the window manager last reported. That report may answer an older request: a window manager
// answers the move that follows a window's mapping with the size the window had then, and the answer
// may come after the program has sized the window for its frame; a move of the widget alone would
// then send that older size back, and the window grows by its frame (or shrinks by what it has grown
// since). The native window is given the whole rectangle first, and the widget follows.
void SetWindowRect(QWidget* window, const QRect& r) {
    if (window->isWindow() && window->isVisible())
        if (QWindow* handle = window->windowHandle()) handle->setGeometry(r);
    window->setGeometry(r);
}

std::vector<TForm*>& Registry() {
    static std::vector<TForm*> forms;
    return forms;
}

// The caption a form draws itself where the window manager's title bar would not bring the buttons
// the form has (the window manager then draws only a border): its text and those buttons. Dragging it
// moves the window.
class CaptionStrip : public QWidget {
public:
    CaptionStrip(QWidget* window, TForm* form) : QWidget(window), form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }
    void SetText(const QString& text) {
        text_ = text;
        update();
    }
    void SetButtons(const detail::TFrameButtons& buttons) {
        buttons_ = buttons;
        update();
    }
    int HeightForFont() const { return fontMetrics().height() + 6; }

protected:
    enum Button { None, Close, Maximize, Minimize };
    // The buttons from the right edge leftwards.
    std::vector<std::pair<Button, QRect>> Buttons() const {
        std::vector<std::pair<Button, QRect>> out;
        const int side = height() - 4;
        int right = width() - 2;
        for (Button b : {Close, Maximize, Minimize}) {
            const bool shown = b == Close ? buttons_.close : b == Maximize ? buttons_.maximize : buttons_.minimize;
            if (!shown) continue;
            out.push_back({b, QRect(right - side, 2, side, side)});
            right -= side + 2;
        }
        return out;
    }
    Button ButtonAt(const QPoint& p) const {
        for (const auto& [b, r] : Buttons())
            if (r.contains(p)) return b;
        return None;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool active = window()->isActiveWindow();
        const QPalette& pal = palette();
        const QColor back = active ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button).darker(112);
        const QColor fore = active ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Dark).darker(160);
        p.fillRect(rect(), back);
        p.setPen(fore);
        int right = width() - 4;
        for (const auto& [b, r] : Buttons()) {
            right = r.left() - 4;
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const QRect g = r.adjusted(4, 4, -5, -5);
            if (b == Close) {
                p.drawLine(g.topLeft(), g.bottomRight());
                p.drawLine(g.topRight(), g.bottomLeft());
            } else if (b == Maximize) {
                p.drawRect(g);
            } else {
                p.drawLine(g.bottomLeft(), g.bottomRight());
            }
        }
        const QRect t(4, 0, std::max(0, right - 4), height());
        p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text_, Qt::ElideRight, t.width()));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        pressed_ = ButtonAt(e->position().toPoint());
        if (pressed_ != None) return;
        QWindow* handle = window()->windowHandle();
        dragging_ = !(handle && handle->startSystemMove());
        grab_ = e->globalPosition().toPoint() - window()->geometry().topLeft();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
        window()->setGeometry(QRect(e->globalPosition().toPoint() - grab_, window()->size()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        dragging_ = false;
        const Button pressed = pressed_;
        pressed_ = None;
        if (e->button() != Qt::LeftButton || pressed == None || ButtonAt(e->position().toPoint()) != pressed) return;
        QWidget* w = window();
        if (pressed == Close) form_->HandleCloseRequest();
        else if (pressed == Minimize) w->showMinimized();
        else w->isMaximized() ? w->showNormal() : w->showMaximized();
    }

private:
    TForm* form_;
    QString text_;
    detail::TFrameButtons buttons_;
    QPoint grab_;
    Button pressed_ = None;
    bool dragging_ = false;
};

// The top-level window of a form: its own caption where it draws one, the menu bar, the client area
// below.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form) : form_(form) {}
    // The border a window with its own caption draws around itself, wide enough to be dragged where
    // the window can be sized.
    int Border() const { return caption ? (form_->UserSizable() ? 4 : 1) : 0; }
    void Layout() {
        const int b = Border();
        const int inner = std::max(0, width() - 2 * b);
        int top = b;
        if (caption) {
            const int h = caption->HeightForFont();
            caption->setGeometry(b, top, inner, h);
            top += h;
        }
        if (QMenuBar* bar = form_->Menu() ? form_->Menu()->MenuBar() : nullptr) {
            const int h = bar->sizeHint().height();
            bar->setGeometry(b, top, inner, h);
            top += h;
        }
        if (QWidget* client = form_->ContainerWidget())
            client->setGeometry(b, top, inner, std::max(0, height() - top - b));
    }
    // What the window has beside its client area, across and down.
    int ExtraWidth() const { return 2 * Border(); }
    int ExtraHeight() const {
        QMenuBar* bar = form_->Menu() ? form_->Menu()->MenuBar() : nullptr;
        return (bar ? bar->sizeHint().height() : 0) + (caption ? caption->HeightForFont() : 0) + 2 * Border();
    }
    CaptionStrip* caption = nullptr;

private:
    // A window of a fixed size that the window system gives another size asks for its own again, a
    // few times in a row at most (a window manager that insists keeps its way): fluxbox, framing a
    // window some time after it was mapped, may give it the size it had then, past what the program
    // has asked for since, and the window would show cut off, and keep that size at the next start.
    // On a busy machine its answers to the first asks may still be older ones: the last asks wait a
    // little longer each.
    void AskForFixedSize() {
        const QSize fixed = minimumSize();
        if (!isWindow() || !isVisible() || fixed != maximumSize() || size() == fixed) {
            if (size() == fixed) fixedSizeAsks_ = 0;
            return;
        }
        static constexpr int kAskDelaysMs[] = {0, 0, 0, 250, 1000, 3000};
        if (fixedSizeAsks_ >= int(std::size(kAskDelaysMs))) return;
        const int delay = kAskDelaysMs[fixedSizeAsks_++];
        QTimer::singleShot(delay, this, [this] {
            if (minimumSize() == maximumSize() && size() != minimumSize())
                SetWindowRect(this, QRect(geometry().topLeft(), minimumSize()));
        });
    }
    int fixedSizeAsks_ = 0;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        Layout();
        form_->HandleMoved();
        AskForFixedSize();
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        form_->HandleMoved();
    }
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        const int b = Border();
        if (b == 0) return;
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Window));
        p.setPen(pal.color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // The edges of the border under p, where the window can be sized.
    Qt::Edges EdgesAt(const QPoint& p) const {
        const int b = Border();
        if (b <= 1) return {};
        const int corner = 16;
        Qt::Edges edges;
        if (p.x() < corner) edges |= Qt::LeftEdge;
        if (p.x() >= width() - corner) edges |= Qt::RightEdge;
        if (p.y() < corner) edges |= Qt::TopEdge;
        if (p.y() >= height() - corner) edges |= Qt::BottomEdge;
        // Along an edge, only the edge itself.
        if (p.x() >= b && p.x() < width() - b) edges &= ~(Qt::LeftEdge | Qt::RightEdge);
        if (p.y() >= b && p.y() < height() - b) edges &= ~(Qt::TopEdge | Qt::BottomEdge);
        if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge))) return edges;
        if (p.x() < b) return Qt::LeftEdge;
        if (p.x() >= width() - b) return Qt::RightEdge;
        if (p.y() < b) return Qt::TopEdge;
        if (p.y() >= height() - b) return Qt::BottomEdge;
        return {};
    }
    void mousePressEvent(QMouseEvent* e) override {
        const Qt::Edges edges = EdgesAt(e->position().toPoint());
        if (edges && e->button() == Qt::LeftButton && windowHandle()) {
            windowHandle()->startSystemResize(edges);
            return;
        }
        QWidget::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const Qt::Edges edges = EdgesAt(e->position().toPoint());
        if (!edges) unsetCursor();
        else if (edges == Qt::LeftEdge || edges == Qt::RightEdge) setCursor(Qt::SizeHorCursor);
        else if (edges == Qt::TopEdge || edges == Qt::BottomEdge) setCursor(Qt::SizeVerCursor);
        else if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else setCursor(Qt::SizeBDiagCursor);
        QWidget::mouseMoveEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        form_->HandleCloseRequest();
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::WindowStateChange) form_->HandleWindowState();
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
        if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) && caption)
            caption->update();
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
    detail::SetFrameReportHandler([](QWidget* w) {
        if (auto* form = dynamic_cast<TForm*>(detail::ControlOf(w)); form && form->WindowWidget() == w)
            form->HandleFrameReport();
    });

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
    const detail::TFrameButtons b = FrameButtons();
    if (b.OwnCaption()) {
        flags |= Qt::FramelessWindowHint;
    } else if (b.titled) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (b.close) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (b.minimize) flags |= Qt::WindowMinimizeButtonHint;
        if (b.maximize) flags |= Qt::WindowMaximizeButtonHint;
    }
    if (!isMain && main &&
        (border_ == TBorderStyle::ToolWindow || border_ == TBorderStyle::SizeToolWin ||
         border_ == TBorderStyle::Dialog))
        owner = main->WindowWidget();
    const bool wasVisible = w->isVisible();
    const QRect g = w->geometry();
    // The toolkit may make the native window anew: what the window manager said was of the old one.
    frameAsked_ = frameAnnounced_ = wmManaged_ = wmFramed_ = false;
    w->setParent(owner, flags);
    w->setGeometry(g);
    if (wasVisible) w->show();
    UpdateOwnCaption();
}

void TForm::UpdateOwnCaption() {
    auto* window = static_cast<FormWindow*>(widget_);
    const detail::TFrameButtons b = FrameButtons();
    const bool want = b.OwnCaption();
    if (window && window->caption) window->caption->SetButtons(b);
    if (!window || want == (window->caption != nullptr)) return;
    if (want) {
        // The window manager draws no frame around it.
        frame_ = {};
        window->caption = new CaptionStrip(window, this);
        window->caption->SetText(ToQString(TControl::Caption()));
        window->caption->SetButtons(b);
        window->caption->show();
    } else {
        delete window->caption;
        window->caption = nullptr;
    }
}

QSize TForm::WindowClientSize() const {
    auto* window = static_cast<FormWindow*>(widget_);
    return QSize(std::max(1, window->width() - window->ExtraWidth()), std::max(1, window->height() - window->ExtraHeight()));
}

void TForm::KeepClientSize(const QSize& client) {
    auto* window = static_cast<FormWindow*>(widget_);
    ResizeWindow(client.width() + window->ExtraWidth(), client.height() + window->ExtraHeight());
    LayoutWindow();
}

detail::TFrameButtons TForm::FrameButtons() const {
    // The buttons come with the system menu; a dialog or tool window has none but the close box.
    detail::TFrameButtons b;
    b.titled = border_ != TBorderStyle::None;
    b.sizable = UserSizable();
    b.close = (icons_ & biSystemMenu) != 0;
    const bool minMax = b.close && (border_ == TBorderStyle::Single || border_ == TBorderStyle::Sizeable ||
                                    border_ == TBorderStyle::None);
    b.minimize = minMax && (icons_ & biMinimize);
    b.maximize = minMax && (icons_ & biMaximize);
    return b;
}

bool TForm::Frameless() const {
    return subWindow_ == nullptr && (border_ == TBorderStyle::None || FrameButtons().OwnCaption());
}

void TForm::ApplyDecorations() {
    if (style_ == TFormStyle::MDIChild || !widget_) return;
    const detail::TFrameButtons b = FrameButtons();
    const bool tool = border_ == TBorderStyle::ToolWindow || border_ == TBorderStyle::SizeToolWin;
    if (b.CloseOnly() || (b.OwnCaption() && tool && !b.minimize)) detail::MarkAsToolbar(widget_);
    if (b.CloseOnly() || b.OwnCaption()) detail::LimitWindowFunctions(widget_, b);
}

void TForm::SetBorderStyle(TBorderStyle border) {
    if (border_ == border) return;
    // The client area keeps its size whatever the window draws around it.
    const QSize client = WindowClientSize();
    border_ = border;
    if (style_ != TFormStyle::MDIChild) ApplyWindowFlags();
    KeepClientSize(client);
}

bool TForm::UserSizable() const {
    if (style_ == TFormStyle::MDIChild) return true;
    return border_ == TBorderStyle::Sizeable || border_ == TBorderStyle::SizeToolWin;
}

namespace {

// Lets a window take the size w x h. A form with a fixed border keeps the size the program gives it:
// the user cannot drag its edges, while the program itself may still size it. Its limits move to
// the new size in one change of its hints, never let go on the way: a window manager that saw them
// let go for a moment (fluxbox, on a busy machine) keeps the sizing handle of a window it took for
// one that can be sized.
void AllowSize(QWidget* window, bool fixed, int w, int h) {
    if (fixed) {
        if (window->minimumSize() != QSize(w, h) || window->maximumSize() != QSize(w, h)) window->setFixedSize(w, h);
        return;
    }
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace

void TForm::ResizeWindow(int w, int h) {
    AllowSize(widget_, !UserSizable(), w, h);
    if (widget_->isWindow() && widget_->isVisible())
        SetWindowRect(widget_, QRect(widget_->geometry().topLeft(), QSize(w, h)));
    else
        widget_->resize(w, h);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    const QSize client = WindowClientSize();
    icons_ = icons;
    if (style_ == TFormStyle::MDIChild) return;
    ApplyWindowFlags();
    KeepClientSize(client);
}

void TForm::ApplyCaption() {
    const QString title = ToQString(TControl::Caption());
    if (widget_) widget_->setWindowTitle(title);
    if (auto* window = static_cast<FormWindow*>(widget_); window && window->caption) window->caption->SetText(title);
    if (subWindow_) subWindow_->setWindowTitle(title);
}

namespace {

// The frame last seen on a shown window, by kind of border: a window that the window manager has not
// framed yet, and whose frame it did not tell ahead, is placed as if it had it (the window manager
// frames a window only once it is mapped, and a little later).
TWindowFrame& KnownFrame(TBorderStyle border) {
    static TWindowFrame frames[6];
    return frames[std::min<size_t>(size_t(border), 5)];
}

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How long a shown window is watched for its frame: 20 ms ticks. Under a window manager that says
// what frames it draws, the watch goes on until the frame has come, at most this many milliseconds
// (a busy machine may keep the window manager from it for seconds).
constexpr int kFrameWatchTicks = 100;
constexpr int64_t kFrameWaitMs = 30000;
// How long the window manager is given to say what frame it will draw around a window not mapped
// yet; one that takes longer is asked no more.
constexpr int kFrameAnswerWaitMs = 1000;
// How long a framed window is still watched: a window manager may move a window it has framed once
// more (after placing it by its own rules, or keeping it on the screen).
constexpr int kFramedWatchTicks = 15;
// How often a window is put again at its held place: a window manager that keeps moving it away has
// its reasons (a place off the screen), and the window is then left where it is.
constexpr int kHeldPlacings = 3;

}  // namespace

bool TForm::FrameNow(TWindowFrame* frame) const {
    *frame = {};
    if (subWindow_ || !widget_ || !widget_->isVisible() || Frameless()) return false;
    // The window manager's own word where it gives it: the toolkit sees a frame only once the window
    // has moved or changed size since it came, which it need not ever do.
    if (wmManaged_ && wmFramed_) {
        *frame = wmFrame_;
        return true;
    }
    const QRect f = widget_->frameGeometry(), g = widget_->geometry();
    TWindowFrame m{g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
    // The widget takes its frame only as the window moves: a window that the window manager frames
    // where it already stands (its client area where it was put) would keep none. The native window
    // has it, as the window manager last gave it.
    if (m == TWindowFrame{} && widget_->windowHandle()) {
        const QMargins n = widget_->windowHandle()->frameMargins();
        m = {n.left(), n.top(), n.right(), n.bottom()};
    }
    if (m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0 || m == TWindowFrame{}) return false;
    *frame = m;
    return true;
}

TWindowFrame TForm::GuessedFrame() const {
    return frameAnnounced_ ? announcedFrame_ : KnownFrame(border_);
}

TWindowFrame TForm::ExpectedFrame() {
    if (!frameAsked_ && Watched()) {
        frameAsked_ = true;
        // As the window will be when it is mapped: the window manager's answer follows its type.
        ApplyDecorations();
        frameAnnounced_ = detail::AskFrameAhead(widget_, kFrameAnswerWaitMs, &announcedFrame_);
    }
    return GuessedFrame();
}

void TForm::HandleFrameReport() {
    const detail::TFrameReport report = detail::ReadFrameReport(widget_);
    wmManaged_ = report.managed;
    wmFramed_ = report.framed;
    wmFrame_ = report.frame;
    FollowFrame();
}

void TForm::FollowFrame() const {
    TWindowFrame now;
    if (!FrameNow(&now)) {
        // Neither framed nor placed yet: its outer size is the one it will have once framed.
        if (!framed_ && !placed_ && !Frameless()) frame_ = GuessedFrame();
        return;
    }
    KnownFrame(border_) = now;
    const TWindowFrame was = frame_;
    frame_ = now;
    framed_ = true;
    if (holding_) {
        const_cast<TForm*>(this)->KeepHeldPlace();
        return;
    }
    if (now == was) return;
    // The window was placed with another frame: the outer rectangle stays where it was put, and so
    // does its size unless the program gave the client area's.
    const QRect g = widget_->geometry();
    int w = g.width(), h = g.height();
    if (outerSize_) {
        w = std::max(1, w + was.left + was.right - now.left - now.right);
        h = std::max(1, h + was.top + was.bottom - now.top - now.bottom);
    }
    const_cast<TForm*>(this)->PlaceWindow(g.x() - was.left + now.left, g.y() - was.top + now.top, w, h);
}

void TForm::KeepHeldPlace() {
    // A maximised or minimised window stands where the window manager keeps it.
    if (widget_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    // With its frame the window may reach past the screen where it was put inside it.
    FitHeldPlace();
    // The client area inside the held outer rectangle, with the frame the window has now.
    const QRect g = widget_->geometry();
    int w = g.width(), h = g.height();
    if (outerSize_) {
        w = std::max(1, heldWidth_ - frame_.left - frame_.right);
        h = std::max(1, heldHeight_ - frame_.top - frame_.bottom);
    }
    const QRect want(heldLeft_ + frame_.left, heldTop_ + frame_.top, w, h);
    if (g == want || heldPlacings_ >= kHeldPlacings) return;
    ++heldPlacings_;
    PlaceWindow(want.x(), want.y(), want.width(), want.height());
}

bool TForm::Watched() const {
    return !subWindow_ && widget_ && !Frameless() &&
           QGuiApplication::platformName() != QLatin1String("offscreen");
}

void TForm::HoldPlace(int left, int top, int width, int height) {
    if (!Watched()) return;
    holding_ = true;
    heldLeft_ = left;
    heldTop_ = top;
    heldWidth_ = width;
    heldHeight_ = height;
    heldPlacings_ = 0;
    // A shown window is watched until it stands there; a hidden one from when it is shown.
    if (widget_->isVisible()) WatchFrame();
}

void TForm::WatchFrame() {
    if (!Watched()) return;
    const bool running = frameWatchTicks_ > 0;
    frameWatchTicks_ = kFrameWatchTicks;
    framedTicks_ = 0;
    watchStartMs_ = SteadyMs();
    if (running) return;
    awaitFrame_ = detail::ManagerReportsFrames(widget_);
    auto* timer = new QTimer(widget_);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
        FollowFrame();
        TWindowFrame frame;
        const bool framedNow = FrameNow(&frame);
        if (framedNow) ++framedTicks_;
        const bool shown = widget_->isVisible();
        const bool waiting = awaitFrame_ && !framedNow && SteadyMs() - watchStartMs_ < kFrameWaitMs;
        if ((--frameWatchTicks_ <= 0 && !waiting) || framedTicks_ >= kFramedWatchTicks || !shown) {
            frameWatchTicks_ = 0;
            // A window hidden before it was framed keeps its place held for the next show.
            if (shown) holding_ = false;
            timer->deleteLater();
        }
    });
    timer->start();
}

int TForm::Left() const {
    if (subWindow_) return subWindow_->x();
    FollowFrame();
    if (holding_) return heldLeft_;
    return widget_->geometry().x() - frame_.left;
}
int TForm::Top() const {
    if (subWindow_) return subWindow_->y();
    FollowFrame();
    if (holding_) return heldTop_;
    return widget_->geometry().y() - frame_.top;
}
int TForm::Width() const {
    if (subWindow_) return subWindow_->width();
    FollowFrame();
    return widget_->width() + frame_.left + frame_.right;
}
int TForm::Height() const {
    if (subWindow_) return subWindow_->height();
    FollowFrame();
    return widget_->height() + frame_.top + frame_.bottom;
}
int TForm::ClientWidth() const {
    return client_ ? client_->width() : 0;
}
int TForm::ClientHeight() const {
    return client_ ? client_->height() : 0;
}

void TForm::PlaceWindow(int left, int top, int w, int h) {
    AllowSize(widget_, !UserSizable(), w, h);
    SetWindowRect(widget_, QRect(left, top, w, h));
    LayoutWindow();
}

void TForm::MoveWindow(int left, int top) {
    if (!framed_ && !Frameless()) frame_ = ExpectedFrame();
    placed_ = true;
    HoldPlace(left, top, Width(), Height());
    PlaceWindow(left + frame_.left, top + frame_.top, widget_->width(), widget_->height());
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // At the size it has already, a move: the client area keeps its size, as when Left or Top is set.
    if (!subWindow_ && width == Width() && height == Height()) {
        MoveWindow(left, top);
        return;
    }
    SetFrameBounds(left, top, width, height);
}

void TForm::SetFrameBounds(int left, int top, int width, int height) {
    if (subWindow_) {
        subWindow_->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
        return;
    }
    // Not framed yet: placed with the frame it is expected to get.
    if (!framed_ && !Frameless()) frame_ = ExpectedFrame();
    placed_ = true;
    const TWindowFrame f = frame_;
    outerSize_ = true;
    HoldPlace(left, top, width, height);
    PlaceWindow(left + f.left, top + f.top, std::max(1, width - f.left - f.right),
                std::max(1, height - f.top - f.bottom));
}

void TForm::SetClientSize(int w, int h) {
    auto* window = static_cast<FormWindow*>(widget_);
    outerSize_ = false;
    if (subWindow_) {
        const int dw = w - ClientWidth(), dh = h - ClientHeight();
        subWindow_->resize(subWindow_->width() + dw, subWindow_->height() + dh);
    }
    ResizeWindow(std::max(1, w + window->ExtraWidth()), std::max(1, h + window->ExtraHeight()));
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
        ResizeWindow(window->width(), ch + window->ExtraHeight());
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
    TForm* main = Application().MainForm();
    TPosition position = position_;
    // A window the program never placed would come up at the screen's corner, over the main window's
    // title and first menus: it comes up over the middle of the main window instead.
    if (position == TPosition::Designed && !shownBefore_ && !placed_ && !framed_ && main && main != this)
        position = TPosition::MainFormCenter;
    shownBefore_ = true;
    // Centred forms are centred each time they are shown.
    if (position == TPosition::ScreenCenter || position == TPosition::MainFormCenter) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        if (position == TPosition::MainFormCenter && main && main != this && main->Visible())
            area = main->WindowWidget()->frameGeometry();
        MoveWindow(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
    }
    // Wherever it was put, or left by the user on a screen that has since become smaller.
    FitOnScreen();
}

bool TForm::KeptOnScreen() const {
    return keepOnScreen_ && !subWindow_ && widget_ && style_ != TFormStyle::MDIChild &&
           Application().MainForm() != this && QGuiApplication::platformName() != QLatin1String("offscreen");
}

int TForm::TitleHeight() const {
    if (frame_.top > 0) return frame_.top;
    auto* window = static_cast<FormWindow*>(widget_);
    return window && window->caption ? window->caption->HeightForFont() : 0;
}

namespace {

// The outer rectangle fitted onto the screen that holds its middle, or the primary screen.
TRect FitOnItsScreen(const TRect& frame, int titleHeight, bool sizable) {
    const TScreenRoom room = ScreenRoomOf(frame);
    return FitWindowOnScreen(frame, titleHeight, room.screen, room.work, sizable);
}

}  // namespace

void TForm::FitOnScreen() {
    if (KeptOnScreen()) BringOnScreen();
}

bool TForm::BringOnScreen() {
    if (subWindow_ || !widget_ || style_ == TFormStyle::MDIChild ||
        QGuiApplication::platformName() == QLatin1String("offscreen") ||
        (widget_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return false;
    const int left = Left(), top = Top(), w = Width(), h = Height();
    const TRect fit = FitOnItsScreen({left, top, left + w, top + h}, TitleHeight(), UserSizable());
    if (fit.Width() != w || fit.Height() != h)
        SetFrameBounds(fit.left, fit.top, fit.Width(), fit.Height());
    else if (fit.left != left || fit.top != top)
        MoveWindow(fit.left, fit.top);
    else
        return false;
    return true;
}

void TForm::FitHeldPlace() {
    if (!KeptOnScreen()) return;
    const QRect g = widget_->geometry();
    const int w = outerSize_ ? heldWidth_ : g.width() + frame_.left + frame_.right;
    const int h = outerSize_ ? heldHeight_ : g.height() + frame_.top + frame_.bottom;
    const TRect fit =
        FitOnItsScreen({heldLeft_, heldTop_, heldLeft_ + w, heldTop_ + h}, TitleHeight(), UserSizable());
    heldLeft_ = fit.left;
    heldTop_ = fit.top;
    if (fit.Width() != w || fit.Height() != h) {
        outerSize_ = true;
        heldWidth_ = fit.Width();
        heldHeight_ = fit.Height();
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
            // A window the program placed in its normal state stays so as the window manager
            // first shows it (see RequestPlaceAfterMap).
            if (placed_ && Watched() &&
                !(widget_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                detail::RequestPlaceAfterMap(widget_);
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
    // The main window asked to close before the display server ever showed it: no user could have
    // asked (a display that sends what is no display's can pass for a key or a window manager),
    // and nothing of such a start is kept, the settings neither.
    if (Application().MainForm() == this && AwaitingFirstWindow())
        FailToolkitStart("the program was told to end before the display server showed its windows");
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
    // A window without a close button cannot be closed from its frame either (the window manager may
    // still offer it a way).
    if (style_ != TFormStyle::MDIChild && !FrameButtons().close) return;
    Close();
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (result != 0 && modalLoop_) {
        if (!modalEnding_) ++gModalLoopsEnding;
        modalEnding_ = true;
        static_cast<QEventLoop*>(modalLoop_)->quit();
    }
}

bool ModalLoopEnding() { return gModalLoopsEnding > 0; }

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
        if (modalEnding_) --gModalLoopsEnding;
        modalEnding_ = false;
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
        ApplyDecorations();
        // A window shown again holds the place it had: the window manager frames it anew.
        if (!holding_ && (placed_ || framed_)) HoldPlace(Left(), Top(), Width(), Height());
        WatchFrame();
        SetVisibleState(true);
        LayoutWindow();
        Fire(OnShow, this);
    } else {
        Fire(OnHide, this);
    }
}

void TForm::HandleWindowState() {
    if (style_ == TFormStyle::MDIChild || !widget_) return;
    if (Application().MainForm() == this) {
        // Back from the task bar: the windows without a minimise button come back with it (a
        // window manager minimises the windows a window owns along with it).
        if (!widget_->isMinimized())
            for (TForm* form : Registry())
                if (form != this) form->LeaveMinimized();
        return;
    }
    LeaveMinimized();
}

namespace {

// How long a minimised window without a minimise button waits before it comes back: a window
// manager that minimises the main window minimises the windows it owns along with it, in an order of
// its own, and they stay with it until it comes back.
constexpr int kUnminimizeDelayMs = 200;

}  // namespace

void TForm::LeaveMinimized() {
    if (style_ == TFormStyle::MDIChild || !widget_ || FrameButtons().minimize || !widget_->isMinimized())
        return;
    QPointer<QWidget> window = widget_;
    QTimer::singleShot(kUnminimizeDelayMs, widget_, [window] {
        TForm* main = Application().MainForm();
        QWidget* mainWindow = main ? main->WindowWidget() : nullptr;
        if (mainWindow && mainWindow != window && mainWindow->isMinimized()) return;
        if (window && window->isVisible() && window->isMinimized()) detail::Unminimize(window);
    });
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
