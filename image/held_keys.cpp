/*
 * Asks an installed reader whether Shift is held, answering false without one.
 */
#include "image/held_keys.h"

namespace tavu {

namespace {

bool (*g_reader)() = nullptr;

}  // namespace

void SetShiftHeldReader(bool (*reader)()) {
    g_reader = reader;
}

bool IsUserHoldingShift() {
    return g_reader && g_reader();
}

}  // namespace tavu
