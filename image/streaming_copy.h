// Copies of finished rows into a large image that is not read again soon (a whole page being
// composed): the stores bypass the caches, so writing a row neither reads the memory it replaces
// first nor evicts what the caller is still working on.
#pragma once

#include <cstdint>

namespace tavu {

// dst[i] = src[i] for i in [0, count); the two rows do not overlap. Streaming stores where the
// processor's vector level allows, plain stores otherwise: the same pixels either way.
void CopyRowStreaming(uint32_t* dst, const uint32_t* src, int32_t count);

// Makes every streamed row visible before anything written afterwards: call it when a run of
// copies is done, before another thread may read the rows.
void FinishStreamingCopies();

}  // namespace tavu
