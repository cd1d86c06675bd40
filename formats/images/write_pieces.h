// How the picture writers cut a picture's rows into pieces that the worker threads encode side by
// side while the calling thread writes them in order (image/ordered_pieces.h): a piece holds the
// rows of at most kWritePieceBytes of the file's layout, and there are a few pieces for each thread
// even on a small picture. What a writer holds for its pieces is its window of slots, weighed by
// WriteWindowBytes before the save begins.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int64_t kWritePieceBytes = int64_t(256) << 10;

// Rows in a piece of `rows` rows of rowBytes each: at least one.
int32_t WritePieceRows(int64_t rowBytes, int32_t rows);

// What a window of slots of slotBytes each holds with the worker threads there are now.
int64_t WriteWindowBytes(int64_t slotBytes);

}  // namespace tavu
