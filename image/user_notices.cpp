/*
 * Forwards warnings, questions and waits to one shared table of function pointers, testing each
 * for null before the call.
 */
#include "image/user_notices.h"

namespace tavu {

namespace {

TUserNotices g_notices;

}  // namespace

void SetUserNotices(const TUserNotices& notices) {
    // The whole table is replaced, so a pointer left null in the new one switches that notice off.
    g_notices = notices;
}

void WarnUser(const std::string& text) {
    if (g_notices.warn) g_notices.warn(text);
}

bool AskUser(const std::string& text) {
    return g_notices.ask && g_notices.ask(text);
}

CUserWaitScope::CUserWaitScope() {
    // Without beginWait, previous_ stays 0 and endWait receives that 0.
    if (g_notices.beginWait) previous_ = g_notices.beginWait();
}

CUserWaitScope::~CUserWaitScope() {
    if (g_notices.endWait) g_notices.endWait(previous_);
}

}  // namespace tavu
