#include "commands/command_host.h"

namespace tavu {

namespace {
CCommandHost* g_host = nullptr;
}

void SetCommandHost(CCommandHost* host) {
    g_host = host;
}

CCommandHost* GetCommandHost() {
    return g_host;
}

CMangaEvent* ActiveCommandController() {
    return g_host ? g_host->GetActiveController() : nullptr;
}

}  // namespace tavu
