#include "platform/paint_scope.h"

#include <atomic>

namespace platform {

namespace {

CPaintScope* gPaint = nullptr;
int gDroppedFrames = 0;
// The new-handler in force outside every paint.
std::atomic<std::new_handler> gOutside{nullptr};
// Given back by whichever thread runs out first while a paint lives, the toolkit's helpers
// included.
std::atomic<char*> gReserve{nullptr};

// Called by operator new when the system refuses a request during a paint: the reserve goes, and
// the request is tried again. Without a reserve the request fails as it would outside a paint.
void DrawOnReserve() {
    if (char* reserve = gReserve.exchange(nullptr)) {
        delete[] reserve;
        return;
    }
    const std::new_handler outside = gOutside.load();
    std::set_new_handler(outside);
    if (outside) outside();
}

void TakeReserve() {
    if (gReserve.load()) return;
    char* reserve = new (std::nothrow) char[kPaintReserveBytes];
    char* none = nullptr;
    if (reserve && !gReserve.compare_exchange_strong(none, reserve)) delete[] reserve;
}

}  // namespace

CPaintScope::CPaintScope(bool painting) : outer_(gPaint), handler_(std::get_new_handler()), painting_(painting) {
    if (!outer_) gOutside.store(handler_);
    if (painting_) TakeReserve();
    std::set_new_handler(painting_ ? &DrawOnReserve : gOutside.load());
    gPaint = this;
}

CPaintScope::~CPaintScope() {
    gPaint = outer_;
    std::set_new_handler(handler_);
}

bool CPaintScope::DropFrame() {
    if (!gPaint || !gPaint->painting_) return false;
    gPaint->dropped_ = true;
    ++gDroppedFrames;
    return true;
}

int DroppedPaintFrames() { return gDroppedFrames; }

bool HoldsPaintReserve() { return gReserve.load() != nullptr; }

}  // namespace platform
