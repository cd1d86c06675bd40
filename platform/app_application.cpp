#include "platform/app_application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "platform/qt_application.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"
#include "platform/toolkit_language.h"
#include "platform/toolkit_start_guard.h"

namespace platform {

namespace {
detail::SorvelApplication* g_qtApp = nullptr;
}  // namespace

TApplication& Application() {
    static TApplication app;
    return app;
}

void TApplication::Initialize(int& argc, char** argv, const std::string& toolkitPlatform) {
    if (!QCoreApplication::instance()) {
        // Asked of the toolkit for its start only: programs this one starts choose for themselves.
        const char* before = std::getenv("QT_QPA_PLATFORM");
        const std::string kept = before ? before : "";
        if (!toolkitPlatform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray(toolkitPlatform.c_str()));
        // A platform that fails to start ends the program with the program's own message and
        // status 1 rather than the toolkit's abort or silent exit.
        BeginToolkitStart(toolkitPlatform);
        g_qtApp = new detail::SorvelApplication(argc, argv);
        ToolkitStarted();
        if (!toolkitPlatform.empty()) {
            if (before) qputenv("QT_QPA_PLATFORM", QByteArray(kept.c_str()));
            else qunsetenv("QT_QPA_PLATFORM");
        }
        // The program ends when its main window closes (TForm::Close), not when the toolkit finds no
        // window of it shown: a display server that takes the windows away is no user's quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // The interface starts in Japanese.
        SetToolkitLanguage(TToolkitLanguage::Japanese);
    }
    exeName_ = FromQString(QCoreApplication::applicationFilePath());
    params_.clear();
    refusedParam_.clear();
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        std::string sjis;
        if (FromQStringExact(arg, sjis)) {
            params_.push_back(sjis);
        } else {
            params_.push_back(std::string());
            if (refusedParam_.empty()) refusedParam_ = arg.toUtf8().toStdString();
        }
    }
}

bool TApplication::Initialized() const {
    return QCoreApplication::instance() != nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    // Not the toolkit's display name: on X it would be appended to every window's caption.
    title_ = title;
}

void TApplication::Adopt(TForm* form) {
    if (!form) return;
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
    form->DoCreate();
    RunFormShowHook(form);
}

void TApplication::ReleaseForm(TForm* form) {
    QTimer::singleShot(0, QCoreApplication::instance(), [this, form] {
        auto it = std::find(forms_.begin(), forms_.end(), form);
        if (it == forms_.end()) return;
        forms_.erase(it);
        if (form == mainForm_) mainForm_ = nullptr;
        form->DoDestroy();
        delete form;
    });
}

int TApplication::Run() {
    if (!mainForm_ || terminated_) return 0;
    mainForm_->Show();
    if (!refusedParam_.empty()) {
        // The name is shown as the system gave it; it has no Shift-JIS form.
        ShowMessageBoxCode(mainForm_, "",
                           FromQString(QString::fromUtf8(refusedParam_.c_str())) +
                               " : this file name cannot be used by the program.",
                           2, 0);
    }
    if (terminated_) return 0;
    EndToolkitStartOnceShown(mainForm_->WindowWidget()->windowHandle());
    running_ = true;
    const int code = QCoreApplication::exec();
    running_ = false;
    // The loop ended by no one's quit (the program's windows gone before any could be seen).
    if (AwaitingFirstWindow()) FailToolkitStart("its windows were gone before the display server showed them");
    return code;
}

void TApplication::Terminate() {
    terminated_ = true;
    // Outside the loop, leaving it would also end every later modal loop at once.
    if (running_) QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
    if (QCoreApplication::instance() == nullptr) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::SetOnIdle(TIdleEvent handler) {
    onIdle_ = std::move(handler);
    if (QCoreApplication::instance() == nullptr) return;
    auto* timer = static_cast<QTimer*>(idleTimer_);
    if (timer == nullptr) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(1);
        QObject::connect(timer, &QTimer::timeout, timer, [this] { RunIdle(); });
        // After a wait that an event ended, an idle handler that was done runs again.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, timer, [this, timer] {
                if (onIdle_ && !timer->isActive()) timer->start();
            });
        idleTimer_ = timer;
    }
    if (onIdle_) timer->start();
    else timer->stop();
}

void TApplication::RunIdle() {
    auto* timer = static_cast<QTimer*>(idleTimer_);
    if (!onIdle_) {
        if (timer) timer->stop();
        return;
    }
    bool done = true;
    // The handler may remove itself: it runs from a copy.
    const TIdleEvent handler = onIdle_;
    handler(mainForm_, done);
    if (done && timer) timer->stop();
}

bool TApplication::DeliverMessage(TMsg& msg) {
    if (!OnMessage) return false;
    bool handled = false;
    Fire(OnMessage, msg, handled);
    return handled;
}

std::string TApplication::ProgramFolder() const {
    std::string dir = FromQString(QCoreApplication::applicationDirPath());
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

std::string TApplication::ParamStr(int index) const {
    if (index == 0) return exeName_;
    if (index < 1 || index > ParamCount()) return std::string();
    return params_[size_t(index - 1)];
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        TForm* form = forms_.back();
        forms_.pop_back();
        if (form == mainForm_) mainForm_ = nullptr;
        form->DoDestroy();
        delete form;
    }
    mainForm_ = nullptr;
    // The application may start again from here (tests do).
    terminated_ = false;
}

bool DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace platform
