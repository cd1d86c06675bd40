// The switches of one composite of a document's layers.
#pragma once

#include <cstdint>

namespace tavu {

struct TCompositeOptions {
    // The band is filled with it before the first layer; 0 gives a transparent result.
    uint32_t background = 0xffffffff;
    // Every layer colour becomes opaque white (luminance 128 or more) or opaque black.
    bool monoColors = false;
    // 8-bit layers are drawn from their levels even when they have a halftone screen.
    bool ignoreHalftone = false;
    // Every layer colour becomes opaque black (after monoColors).
    bool blackColors = false;
    // Draft layers are drawn too.
    bool showDraft = false;
};

}  // namespace tavu
