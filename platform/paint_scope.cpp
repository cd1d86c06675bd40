/*
 * Links the running paints through outer_, with the innermost in gPaint, so that a failure deep
 * inside a paint marks that paint alone as dropped.
 */
#include "platform/paint_scope.h"

namespace platform {

namespace {

CPaintScope* gPaint = nullptr;
int gDroppedFrames = 0;
TPaintMemoryHooks gMemoryHooks;

}  // namespace

CPaintScope::CPaintScope(bool open) : outer_(gPaint), open_(open) {
    if (!open_) return;
    gPaint = this;
    if (gMemoryHooks.setAside) limit_ = gMemoryHooks.setAside();
}

CPaintScope::~CPaintScope() {
    if (!open_) return;
    // Scopes have to end in the reverse order of their opening.
    gPaint = outer_;
    if (gMemoryHooks.restore) gMemoryHooks.restore(limit_);
}

bool CPaintScope::DropFrame() {
    if (!gPaint) return false;
    gPaint->dropped_ = true;
    ++gDroppedFrames;
    return true;
}

int DroppedPaintFrames() { return gDroppedFrames; }

void SetPaintMemoryHooks(const TPaintMemoryHooks& hooks) { gMemoryHooks = hooks; }

}  // namespace platform
