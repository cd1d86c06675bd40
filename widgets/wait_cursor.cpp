/*
 * Swaps the one global cursor and keeps no state between calls.
 */
#include "widgets/wait_cursor.h"

#include "platform/input_cursors.h"

namespace tavu {

int32_t BeginWaitCursor() {
    return platform::SetGlobalCursor(platform::crHourGlass);
}

// Restoring out of order can leave the hourglass showing.
int32_t RestoreCursor(int32_t cursor) {
    return platform::SetGlobalCursor(cursor);
}

}  // namespace tavu
