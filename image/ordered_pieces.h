// Work cut into pieces that are made side by side and used in order: a file writer encodes bands of
// rows on the worker threads (image/parallel_for.h) while the calling thread writes each finished
// band in its turn. At most `window` pieces are being made or waiting at once, each in its slot
// (piece % window), so that what the work holds is the window's slots whatever the number of
// pieces: a writer gives each slot its buffers before it starts, sized for the largest piece.
// The calling thread makes pieces too while the next one it must take is still being made; with
// one worker thread (or when called from a piece of other parallel work) it makes and takes every
// piece in turn, as a plain loop would.
#pragma once

#include <cstdint>
#include <functional>

namespace tavu {

// make(piece, slot) for every piece of [0, count), on any thread; take(piece, slot) on the calling
// thread, in piece order, once that piece is made. A take that answers false ends the work (a write
// that failed, a cancelled save): the pieces not begun are skipped and the call answers false.
// What make or take throws ends the work the same way and is thrown again in the calling thread
// once no piece is being made. True when every piece was taken.
bool MakeInOrder(int32_t count, int32_t window, const std::function<void(int32_t piece, int32_t slot)>& make,
                 const std::function<bool(int32_t piece, int32_t slot)>& take);

// The window a writer gives MakeInOrder with the worker threads there are now: two pieces for each,
// so that a thread finds a piece to make while the one before it waits to be taken.
int32_t InOrderWindow();

}  // namespace tavu
