// The one global set of blend lookup tables shared by the per-pixel blends, the row kernels, the
// brush engine's round dabs and the view, and the global update rectangle of the tiled blits.
#pragma once

#include <cstdint>

#include "image/rect.h"

namespace tavu {

// Four 16-bit lanes in pixel byte order: lane 0 blue, 1 green, 2 red, 3 alpha. The alpha lane of
// every weight entry is 0, so a blend through these weights leaves alpha 0 and the caller puts the
// destination alpha back.
struct TLaneWeights {
    uint16_t lane[4];
};

class CBltTable {
public:
    static constexpr int kWeightEntries = 512;
    static constexpr int kDistanceSide = 512;
    static constexpr int kNoiseEntries = 1024;

    CBltTable();
    ~CBltTable();
    CBltTable(const CBltTable&) = delete;
    CBltTable& operator=(const CBltTable&) = delete;

    // Refills the noise table from the program's generator seeded with `seed` (1024 draws, each
    // taken modulo 255). This moves the shared generator.
    void FillNoise(int seed);

    // Entry i: i*128 in the colour lanes; entry 256+i: (255-i)*128.
    TLaneWeights* mmxScaledWeights = nullptr;
    // Entry i: i+1 in the colour lanes (1..256); entry 256+i: 255-i.
    TLaneWeights* mmxBlendWeights = nullptr;
    // Entry i: i in the colour lanes; entry 256+i: 255-i.
    TLaneWeights* mmxWeights = nullptr;
    // Entry a*256+b: floor(a*b/255).
    uint8_t* productTable = nullptr;
    // Entry y*512+x: floor(sqrt(x*x+y*y) * 65536), a 16.16 distance.
    int32_t* distanceTable = nullptr;
    // Entry v: floor(255 * (v/255)^2.2).
    uint8_t* gammaTable = nullptr;
    // 1024 pseudo-random values 0..254.
    uint8_t* noiseTable = nullptr;
};

// The global table set; built on first use, so it is safe to call from anywhere, static
// initialisers included.
CBltTable& GetBltTable();

// The rectangle the tiled blits clear and then grow by every row they write. Each thread has its
// own, so blits running on worker threads never disturb the one the calling thread reads.
NRECT& GetBltUpdateRect();

}  // namespace tavu
