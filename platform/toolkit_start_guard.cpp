#include "platform/toolkit_start_guard.h"

#include <signal.h>
#include <unistd.h>

#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/platform_choice.h"

namespace platform {

namespace {

enum class EStage { kToolkitStarting, kToolkitStarted, kOver };

struct TStartGuard {
    std::mutex lock;
    EStage stage = EStage::kToolkitStarting;
    // The platform list the toolkit was asked for; empty for its own choice.
    std::string platform;
    std::vector<std::string> held;
    // The first thing the toolkit's platform code said, which is why a platform that fails failed.
    std::string platformSaidFirst;
    QtMessageHandler previous = nullptr;
};

// Made once and never destroyed: the toolkit may report from its event thread while the process
// ends.
TStartGuard* g_guard = nullptr;

std::string Local(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// The platform of the list whose name begins with the kind ("wayland" finds "wayland-egl"); the
// kind itself when the list has none (the toolkit's own choice).
std::string EntryOf(const std::string& list, const std::string& kind) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string entry = list.substr(start, end - start);
        if (entry.rfind(kind, 0) == 0) return entry;
        start = end + 1;
    }
    return kind;
}

// The platform whose connection to its display server the toolkit says has broken, in the words it
// says it with right before it ends the process: the Wayland client's "The Wayland connection broke.
// Did the Wayland compositor die?" and "The Wayland connection experienced a fatal error: ...", and
// the X platform's "The X11 connection broke: ...". Null for any other message.
const char* BrokenConnection(const QString& text) {
    if (text.startsWith(QLatin1String("The Wayland connection "))) return "wayland";
    if (text.startsWith(QLatin1String("The X11 connection broke"))) return "xcb";
    return nullptr;
}

[[noreturn]] void ReportAndEnd(const std::string& name, const std::string& reason) {
    std::fputs(PlatformFailureMessage(name, reason).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    TStartGuard& g = *g_guard;
    std::unique_lock<std::mutex> hold(g.lock);
    if (g.stage != EStage::kOver) {
        if (const char* kind = BrokenConnection(text))
            ReportAndEnd(EntryOf(g.platform, kind),
                         "the toolkit lost its connection to the display server (" + Local(text) + ")");
    }
    if (g.stage == EStage::kToolkitStarting) {
        if (type == QtFatalMsg) {
            // What the platform said first is why it failed; the toolkit's last words only say that
            // it did.
            const std::string reason = g.platformSaidFirst.empty()
                                           ? Local(text.section(QLatin1Char('\n'), 0, 0))
                                           : g.platformSaidFirst;
            ReportAndEnd(g.platform.empty() ? std::string("(the toolkit's default)") : g.platform,
                         "the toolkit could not start it (" + reason + ")");
        }
        g.held.push_back(Local(qFormatLogMessage(type, context, text)));
        if (g.platformSaidFirst.empty() && std::string(context.category ? context.category : "").rfind("qt.qpa", 0) == 0)
            g.platformSaidFirst = Local(text);
        return;
    }
    const QtMessageHandler previous = g.previous;
    hold.unlock();
    if (previous) {
        previous(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", Local(qFormatLogMessage(type, context, text)).c_str());
        std::fflush(stderr);
    }
}

// A fault while the platform starts (the toolkit's platform code reading what a display server that
// is not quite one never sent it) ends the start with the program's message as well. The message is
// made before the start, since a signal handler may not allocate; what the process handled the
// signal with before (a sanitizer's report) still runs after it, otherwise the start ends with
// status 1 as every other failed start does.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_faultBefore[std::size(kFaultSignals)];
char g_faultMessage[512];
size_t g_faultMessageLength = 0;

void OnFault(int signal) {
    for (size_t left = g_faultMessageLength, at = 0; left > 0;) {
        const ssize_t n = write(2, g_faultMessage + at, left);
        if (n <= 0) break;
        at += size_t(n);
        left -= size_t(n);
    }
    for (size_t i = 0; i < std::size(kFaultSignals); ++i) {
        if (kFaultSignals[i] != signal) continue;
        const struct sigaction& before = g_faultBefore[i];
        const bool ownHandler = (before.sa_flags & SA_SIGINFO) ? before.sa_sigaction != nullptr
                                                                : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
        if (ownHandler) {
            // Given back, so that the fault, raised again as the handler returns, reaches it.
            sigaction(signal, &before, nullptr);
            return;
        }
    }
    _exit(1);
}

void CatchFaults(const std::string& platformName) {
    const std::string message = PlatformFailureMessage(
        platformName, "the program stopped on a fault while the toolkit started it and showed the first windows");
    g_faultMessageLength = std::min(message.size(), sizeof g_faultMessage);
    std::memcpy(g_faultMessage, message.data(), g_faultMessageLength);
    struct sigaction action {};
    action.sa_handler = &OnFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &action, &g_faultBefore[i]);
}

void ReleaseFaults() {
    for (size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &g_faultBefore[i], nullptr);
}

}  // namespace

void BeginToolkitStart(const std::string& toolkitPlatform) {
    if (g_guard) return;
    g_guard = new TStartGuard;
    g_guard->platform = toolkitPlatform;
    g_guard->previous = qInstallMessageHandler(&Handle);
    CatchFaults(toolkitPlatform.empty() ? std::string("(the toolkit's default)") : toolkitPlatform);
}

void ToolkitStarted() {
    if (!g_guard) return;
    std::vector<std::string> held;
    {
        const std::lock_guard<std::mutex> hold(g_guard->lock);
        if (g_guard->stage != EStage::kToolkitStarting) return;
        g_guard->stage = EStage::kToolkitStarted;
        held.swap(g_guard->held);
    }
    for (const std::string& line : held) std::fprintf(stderr, "%s\n", line.c_str());
}

void EndToolkitStart() {
    if (!g_guard) return;
    ToolkitStarted();
    const std::lock_guard<std::mutex> hold(g_guard->lock);
    if (g_guard->stage == EStage::kOver) return;
    g_guard->stage = EStage::kOver;
    qInstallMessageHandler(g_guard->previous);
    ReleaseFaults();
}

namespace {

// Watches the main window until the display server has shown it: its exposure is set before the
// event that tells of it is sent.
class CFirstExposure : public QObject {
public:
    explicit CFirstExposure(QWindow* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            EndToolkitStart();
            deleteLater();
        }
        return false;
    }
};

}  // namespace

void EndToolkitStartOnceShown(QWindow* window) {
    if (!g_guard) return;
    ToolkitStarted();
    if (!window || window->isExposed()) {
        EndToolkitStart();
        return;
    }
    if (AwaitingFirstWindow()) new CFirstExposure(window);
}

bool AwaitingFirstWindow() {
    if (!g_guard) return false;
    const std::lock_guard<std::mutex> hold(g_guard->lock);
    return g_guard->stage == EStage::kToolkitStarted;
}

void FailToolkitStart(const std::string& reason) {
    // The platform the toolkit runs on, of those it was asked for.
    const std::string running = QGuiApplication::instance() ? Local(QGuiApplication::platformName()) : std::string();
    ReportAndEnd(!running.empty()                        ? running
                 : g_guard && !g_guard->platform.empty() ? g_guard->platform
                                                         : std::string("(the toolkit's default)"),
                 reason);
}

}  // namespace platform
