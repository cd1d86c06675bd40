#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <sys/stat.h>

#include <utility>

#include "platform/fs_path.h"

namespace platform {

namespace {

ShellOpener& Opener() {
    static ShellOpener opener;
    return opener;
}

// An address starts with a scheme: letters, digits, "+", "-" or "." before a colon, at least two
// characters long so that nothing is taken for one by accident.
bool HasScheme(const std::string& s) {
    const size_t colon = s.find(':');
    if (colon == std::string::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
    }
    return true;
}

}  // namespace

void SetShellOpenerForTesting(ShellOpener opener) {
    Opener() = std::move(opener);
}

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    // Paths and addresses alike are Shift-JIS: one that does not convert is refused, never opened
    // under another name.
    std::string utf8;
    if (!SjisPathToSystem(target, &utf8)) return false;
    std::string url;
    if (HasScheme(target)) {
        url = QUrl(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), QUrl::TolerantMode)
                  .toString(QUrl::FullyEncoded)
                  .toStdString();
    } else {
        struct stat st;
        if (stat(utf8.c_str(), &st) != 0) return false;
        url = QUrl::fromLocalFile(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())))
                  .toString(QUrl::FullyEncoded)
                  .toStdString();
    }
    if (Opener()) return Opener()(url);
    if (QGuiApplication::instance() == nullptr) return false;
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

}  // namespace platform
