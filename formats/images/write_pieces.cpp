/*
 * Sizes the pieces by thread count and byte limit.
 */
#include "formats/images/write_pieces.h"

#include <algorithm>

#include "image/ordered_pieces.h"
#include "image/parallel_for.h"

namespace tavu {

int32_t WritePieceRows(int64_t rowBytes, int32_t rows) {
    const int64_t most = std::max<int64_t>(1, kWritePieceBytes / std::max<int64_t>(rowBytes, 1));
    const int64_t wanted = 4 * int64_t(std::max(GetWorkerThreadCount(), 1));
    // With 1000 rows of 4000 bytes, most is 65; 4 threads give 1015 / 16 = 63 rows, 1 thread 250,
    // cut to 65.
    return int32_t(std::clamp<int64_t>((int64_t(rows) + wanted - 1) / wanted, 1, most));
}

int64_t WriteWindowBytes(int64_t slotBytes) { return int64_t(InOrderWindow()) * slotBytes; }

}  // namespace tavu
