// One running instance per user. The first start takes a named lock and listens on a user-only local
// socket named after it; a later start hands its document path over that socket and waits until the
// first instance has dealt with it. The first instance passes the path to its main window ("TMainForm")
// as WM_COPYDATA with the tag it was sent, then brings the window to the front.
#pragma once

#include <cstdint>
#include <string>

class QLocalServer;

namespace platform {

constexpr uint32_t kHandOffTag = 0x48064806;

class TSingleInstance {
public:
    TSingleInstance() = default;
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True for the first instance (it now holds the lock and listens); false when another instance
    // holds it.
    bool Acquire(const std::string& name);
    void Release();

    // From a later instance: sends the path (Shift-JIS; empty sends no path and only brings the window
    // to the front) and waits for the answer. True when a main window received it; false when no
    // instance or no main window answered.
    static bool HandOff(const std::string& name, const std::string& path, uint32_t tag = kHandOffTag,
                        int timeoutMs = 60000);

    // The socket name for a lock name (the user id is part of it).
    static std::string ServerName(const std::string& name);

private:
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
