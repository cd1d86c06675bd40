// Test support: random pixels and bytes biased toward the values where blends branch (0, 1, 127,
// 128, 254, 255), images filled with them and compared, and guards that restore the blend level
// and the vector level after a test changes them.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "image/image32.h"
#include "image/runtime_info.h"
#include "image/simd_level.h"

namespace tavu::testing_util {

class PixelRandom {
public:
    explicit PixelRandom(uint32_t seed) : gen_(seed) {}

    uint8_t Byte() {
        static constexpr uint8_t kEdges[] = {0, 1, 127, 128, 254, 255};
        const uint32_t r = gen_();
        if ((r & 3) == 0) return kEdges[(r >> 2) % 6];
        return uint8_t(r >> 8);
    }

    uint32_t Pixel() {
        const uint32_t r = gen_() % 16;
        if (r == 0) return 0;                                       // fully empty
        if (r == 1) return 0x00FFFFFFu | (uint32_t(Byte()) << 24);  // white colour
        uint32_t p = 0;
        for (int i = 0; i < 4; ++i) p |= uint32_t(Byte()) << (8 * i);
        return p;
    }

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

    std::vector<uint32_t> Pixels(int n) {
        std::vector<uint32_t> v(static_cast<size_t>(n));
        for (auto& p : v) p = Pixel();
        return v;
    }

    std::vector<uint8_t> Bytes(int n) {
        std::vector<uint8_t> v(static_cast<size_t>(n));
        for (auto& b : v) b = Byte();
        return v;
    }

private:
    std::mt19937 gen_;
};

// Every pixel of the image from PixelRandom(seed).
inline void FillRandom(CImage32* img, uint32_t seed) {
    PixelRandom rnd(seed);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) img->SetPixel(x, y, rnd.Pixel());
}

// Same size and the same value at every pixel (plain images of any depth).
template <class TImage>
bool SamePixels(const TImage& a, const TImage& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

class ScopedBlendLevel {
public:
    explicit ScopedBlendLevel(int32_t level) : saved_(GetBlendCpuLevel()) {
        SetBlendCpuLevelForTesting(level);
    }
    ~ScopedBlendLevel() { SetBlendCpuLevelForTesting(saved_); }

private:
    int32_t saved_;
};

// Selects a vector instruction level for the life of the guard (never above what the processor
// runs), then restores the one before.
class ScopedSimdLevel {
public:
    explicit ScopedSimdLevel(TSimdLevel level) : saved_(GetSimdLevel()) { SetSimdLevelForTesting(level); }
    ~ScopedSimdLevel() { SetSimdLevelForTesting(saved_); }

private:
    TSimdLevel saved_;
};

// Every vector level this processor runs, lowest (the scalar rule) first.
inline std::vector<TSimdLevel> SupportedSimdLevels() {
    std::vector<TSimdLevel> levels;
    for (int32_t i = 0; i < SupportedSimdLevelCount(); ++i) levels.push_back(TSimdLevel(i));
    return levels;
}

// Turns the AVX-512 paths of the AVX2 level on or off (never on where the processor lacks them)
// for the life of the guard, then restores the setting before.
class ScopedAvx512 {
public:
    explicit ScopedAvx512(bool enabled) : saved_(UseAvx512()) { SetAvx512ForTesting(enabled); }
    ~ScopedAvx512() { SetAvx512ForTesting(saved_); }

private:
    bool saved_;
};

// The paths of a kernel with an AVX-512 path: every level, the AVX2 one once with AVX-512 off and,
// where the processor has it, once with it on.
struct TVectorPath {
    TSimdLevel level;
    bool avx512;
};

inline std::vector<TVectorPath> SupportedVectorPaths() {
    std::vector<TVectorPath> paths;
    for (int32_t i = 0; i < SupportedSimdLevelCount(); ++i) paths.push_back({TSimdLevel(i), false});
    if (Avx512Supported()) paths.push_back({TSimdLevel::Avx2, true});
    return paths;
}

inline const char* SimdLevelName(TSimdLevel level) {
    switch (level) {
        case TSimdLevel::Scalar:
            return "scalar";
        case TSimdLevel::Sse2:
            return "sse2";
        case TSimdLevel::Avx2:
            return "avx2";
    }
    return "?";
}

}  // namespace tavu::testing_util
