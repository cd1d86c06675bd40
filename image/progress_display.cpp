/*
 * Forwards progress calls to a stored set of function pointers; setting a new set replaces the
 * whole, and a null entry makes its call do nothing.
 */
#include "image/progress_display.h"

namespace tavu {

namespace {

TProgressDisplay g_display;

}  // namespace

void SetProgressDisplay(const TProgressDisplay& display) {
    g_display = display;
}

void ProgressBegin(bool cancellable) {
    if (g_display.begin) g_display.begin(cancellable);
}

void ProgressEnd() {
    if (g_display.end) g_display.end();
}

void ProgressPump() {
    if (g_display.pump) g_display.pump();
}

int64_t ProgressFirstShowBytes() {
    return g_display.firstShowBytes ? g_display.firstShowBytes() : 0;
}

}  // namespace tavu
