// ImageMagick as the peer of the benchmarks that have one: started once, and held to one thread as
// the program's own work runs on one.
#pragma once

#ifdef SORVEL_HAVE_MAGICK
#include <magick/MagickCore.h>

namespace tavu::bench {

inline void EnsureMagick() {
    static const bool started = [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        SetMagickResourceLimit(ThreadResource, 1);
        return true;
    }();
    (void)started;
}

}  // namespace tavu::bench
#endif
