// What the engine tells the user or asks of them deep inside an operation, where no caller hands a
// window down: a warning the user acknowledges, a yes-or-no question, and the wait cursor over a
// long step. The engine shows no window itself: the program hands in its message boxes and
// hourglass at start (InstallEngineHooks, widgets/engine_hooks.h), and so does every
// test program that links support/. Until then a warning is dropped, a question answers no and a
// wait changes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

struct TUserNotices {
    // Texts are Shift-JIS.
    void (*warn)(const std::string& text) = nullptr;
    // True for yes.
    bool (*ask)(const std::string& text) = nullptr;
    // The wait cursor on; answers what endWait gets back to put the previous cursor again.
    int32_t (*beginWait)() = nullptr;
    void (*endWait)(int32_t previous) = nullptr;
};

void SetUserNotices(const TUserNotices& notices);

void WarnUser(const std::string& text);
bool AskUser(const std::string& text);

// The wait cursor for the life of a scope.
class CUserWaitScope {
public:
    CUserWaitScope();
    ~CUserWaitScope();
    CUserWaitScope(const CUserWaitScope&) = delete;
    CUserWaitScope& operator=(const CUserWaitScope&) = delete;

private:
    int32_t previous_ = 0;
};

}  // namespace tavu
