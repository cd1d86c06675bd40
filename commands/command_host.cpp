#include "commands/command_host.h"

namespace tavu {

// Defined with the straight brush stroke (brush_straight.cpp). The controller carries a weak stand-in
// for that command; a static library only links the real one when something else in its file is
// used, so installing the host keeps it in.
void KeepBrushStraight();

namespace {
CCommandHost* g_host = nullptr;
}

void SetCommandHost(CCommandHost* host) {
    KeepBrushStraight();
    g_host = host;
}

CCommandHost* GetCommandHost() {
    return g_host;
}

CMangaEvent* ActiveCommandController() {
    return g_host ? g_host->GetActiveController() : nullptr;
}

}  // namespace tavu
