/*
 * Fills the lookup tables behind the blends and frees them in the destructor. GetBltTable builds
 * its single set on the first call, and the initialiser at the end makes that call during program
 * start. Filling the noise reseeds and advances the shared random generator, so a later FillNoise
 * changes what other users of that generator draw next.
 */
#include "image/blend_table.h"

#include <cmath>

#include "image/random.h"

namespace tavu {

namespace {

void SetColourLanes(TLaneWeights* e, int value) {
    e->lane[0] = e->lane[1] = e->lane[2] = uint16_t(value);
    e->lane[3] = 0;
}

}  // namespace

CBltTable::CBltTable() {
    mmxScaledWeights = new TLaneWeights[kWeightEntries];
    mmxBlendWeights = new TLaneWeights[kWeightEntries];
    mmxWeights = new TLaneWeights[kWeightEntries];
    for (int i = 0; i < 256; ++i) {
        // The largest weight is 255 * 128 = 32640, so it stays positive even when a 16-bit lane is
        // read as signed.
        SetColourLanes(&mmxScaledWeights[i], i * 128);
        SetColourLanes(&mmxScaledWeights[256 + i], (255 - i) * 128);
        SetColourLanes(&mmxBlendWeights[i], i + 1);
        SetColourLanes(&mmxBlendWeights[256 + i], 255 - i);
        SetColourLanes(&mmxWeights[i], i);
        SetColourLanes(&mmxWeights[256 + i], 255 - i);
    }

    productTable = new uint8_t[256 * 256];
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) productTable[a * 256 + b] = uint8_t(a * b / 255);
    }

    distanceTable = new int32_t[kDistanceSide * kDistanceSide];
    for (int y = 0; y < kDistanceSide; ++y) {
        for (int x = 0; x < kDistanceSide; ++x) {
            const double dist = std::sqrt(double(x) * x + double(y) * y);
            // The largest distance, at x = y = 511, is about 722.663 and scales to 47360450, well
            // inside int32_t.
            distanceTable[y * kDistanceSide + x] = int32_t(dist * 65536.0);
        }
    }

    gammaTable = new uint8_t[256];
    for (int v = 0; v < 256; ++v) gammaTable[v] = uint8_t(255.0 * std::pow(v / 255.0, 2.2));

    noiseTable = new uint8_t[kNoiseEntries];
    // noiseTable has to be allocated first, because FillNoise returns without doing anything while
    // it is null.
    FillNoise(0);
}

CBltTable::~CBltTable() {
    delete[] mmxScaledWeights;
    mmxScaledWeights = nullptr;
    delete[] mmxBlendWeights;
    mmxBlendWeights = nullptr;
    delete[] mmxWeights;
    mmxWeights = nullptr;
    delete[] productTable;
    productTable = nullptr;
    delete[] distanceTable;
    distanceTable = nullptr;
    delete[] gammaTable;
    gammaTable = nullptr;
    delete[] noiseTable;
    noiseTable = nullptr;
}

void CBltTable::FillNoise(int seed) {
    if (!noiseTable) return;
    SeedRandom(uint32_t(seed));
    for (int i = 0; i < kNoiseEntries; ++i) noiseTable[i] = uint8_t(DrawRandom() % 255);
}

CBltTable& GetBltTable() {
    static CBltTable table;
    return table;
}

NRECT& GetBltUpdateRect() {
    thread_local NRECT rect;
    return rect;
}

namespace {
// Build the tables while the program starts, so that the draws FillNoise takes from the shared
// generator happen before any subsystem seeds it for its own use.
[[maybe_unused]] const bool g_tablesBuiltAtStart = (GetBltTable(), GetBltUpdateRect(), true);
}  // namespace

}  // namespace tavu
