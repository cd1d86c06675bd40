#include "image/histogram_count.h"

#include <immintrin.h>

#include <algorithm>

#include "image/simd_level.h"
#include "image/simd_target.h"
#include "platform/memory_advice.h"

namespace tavu {

namespace {

constexpr size_t kPairs = 65536;
constexpr int64_t kRun = 16;
constexpr uint32_t kAlpha = 0xFF000000u;
// The pixels from which the tables of pairs pay for the time it takes to clear and to add them up.
constexpr int64_t kPairsFrom = 16 * 16384;

// True when the sixteen pixels at p are all equal.
inline bool SameSixteen(const uint32_t* p) {
    const __m128i first = _mm_set1_epi32(int32_t(p[0]));
    const __m128i* v = reinterpret_cast<const __m128i*>(p);
    const __m128i a = _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(v), first),
                                    _mm_cmpeq_epi32(_mm_loadu_si128(v + 1), first));
    const __m128i b = _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(v + 2), first),
                                    _mm_cmpeq_epi32(_mm_loadu_si128(v + 3), first));
    return _mm_movemask_epi8(_mm_and_si128(a, b)) == 0xFFFF;
}

// True when every one of the sixteen pixels at p has alpha.
inline bool AllHaveAlpha(const uint32_t* p) {
    const __m128i alpha = _mm_set1_epi32(int32_t(kAlpha)), zero = _mm_setzero_si128();
    const __m128i* v = reinterpret_cast<const __m128i*>(p);
    __m128i none = _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(v), alpha), zero);
    for (int k = 1; k < 4; ++k)
        none = _mm_or_si128(none, _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(v + k), alpha), zero));
    return _mm_movemask_epi8(none) == 0;
}

// True when the sixteen values at p are all equal.
inline bool SameSixteen(const uint8_t* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_set1_epi8(char(p[0])))) == 0xFFFF;
}

// Pixels a and b, both with alpha, `times` over: the pair of their values of each channel.
inline void CountPair(uint32_t* pairs, uint32_t a, uint32_t b, uint32_t times) {
    pairs[((a >> 8) & 0xFF00) | ((b >> 16) & 0xFF)] += times;
    pairs[kPairs + ((a & 0xFF00) | ((b >> 8) & 0xFF))] += times;
    pairs[2 * kPairs + (((a << 8) & 0xFF00) | (b & 0xFF))] += times;
}

// A pixel counted alone, when it has alpha: red, green and blue into 256 counters each.
inline void CountSingle(uint32_t* singles, uint32_t pixel) {
    if (!(pixel >> 24)) return;
    ++singles[(pixel >> 16) & 0xFF];
    ++singles[256 + ((pixel >> 8) & 0xFF)];
    ++singles[512 + (pixel & 0xFF)];
}

// The blocks of sixteen pixels of CountRGB, on AVX2. A block of pixels with alpha becomes, with one
// shuffle per four pixels, the 16-bit indices of the counters of its neighbours' value pairs, blue,
// green and red in turn (the first pixel's value in the low byte, which only exchanges the sides
// of a table). A block of grey pixels (red, green and blue equal: scans, inked pages) counts its
// blue pairs alone, in a fourth table that counts for all three channels.
SORVEL_TARGET_AVX2 void CountBlocksAvx2(uint32_t* pairs, uint32_t* singles, const uint32_t* pixels, int64_t blocks) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 8, 12, 9, 13, 10, 14, -1, -1, -1, -1,  //
                                           0, 4, 1, 5, 2, 6, 8, 12, 9, 13, 10, 14, -1, -1, -1, -1);
    const __m256i alpha = _mm256_set1_epi32(int32_t(kAlpha)), zero = _mm256_setzero_si256();
    uint32_t* red = pairs;
    uint32_t* green = pairs + kPairs;
    uint32_t* blue = pairs + 2 * kPairs;
    uint32_t* grey = pairs + 3 * kPairs;
    const __m256i colour = _mm256_set1_epi32(0xFFFF);
    alignas(32) uint16_t index[32];
    for (int64_t b = 0; b < blocks; ++b) {
        const uint32_t* p = pixels + b * kRun;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
        const __m256i first = _mm256_set1_epi32(int32_t(p[0]));
        if (_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi32(low, first), _mm256_cmpeq_epi32(high, first))) ==
            -1) {
            if (p[0] & kAlpha) CountPair(pairs, p[0], p[0], kRun / 2);
            continue;
        }
        const __m256i none = _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_and_si256(low, alpha), zero),
                                             _mm256_cmpeq_epi32(_mm256_and_si256(high, alpha), zero));
        if (!_mm256_testz_si256(none, none)) {
            for (int64_t k = 0; k < kRun; ++k) CountSingle(singles, p[k]);
            continue;
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_shuffle_epi8(low, order));
        _mm256_store_si256(reinterpret_cast<__m256i*>(index + 16), _mm256_shuffle_epi8(high, order));
        // Grey where each channel equals the one above it: v ^ (v >> 8) has no bits in its low half.
        const __m256i spread = _mm256_and_si256(
            _mm256_or_si256(_mm256_xor_si256(low, _mm256_srli_epi32(low, 8)),
                            _mm256_xor_si256(high, _mm256_srli_epi32(high, 8))),
            colour);
        if (_mm256_testz_si256(spread, spread)) {
            for (int k = 0; k < 32; k += 8) {
                ++grey[index[k]];
                ++grey[index[k + 3]];
            }
            continue;
        }
        for (int k = 0; k < 32; k += 8) {
            ++blue[index[k]];
            ++green[index[k + 1]];
            ++red[index[k + 2]];
            ++blue[index[k + 3]];
            ++green[index[k + 4]];
            ++red[index[k + 5]];
        }
    }
}

// Each table's counts along both sides into bins.
void AddPairs(const uint32_t* pairs, uint32_t* bins) {
    for (size_t first = 0; first < 256; ++first) {
        const uint32_t* row = pairs + first * 256;
        uint32_t along = 0;
        for (size_t second = 0; second < 256; ++second) {
            along += row[second];
            bins[second] += row[second];
        }
        bins[first] += along;
    }
}

}  // namespace

void HistogramRGBCombined(uint32_t* bins, const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = image.pixels[i];
        if (!(c >> 24)) continue;
        ++bins[(c >> 16) & 255];
        ++bins[(c >> 8) & 255];
        ++bins[c & 255];
    }
}

void HistogramRGB(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = image.pixels[i];
        if (!(c >> 24)) continue;
        ++red[(c >> 16) & 255];
        ++green[(c >> 8) & 255];
        ++blue[c & 255];
    }
}

void Histogram8(uint32_t* bins, const CImage8& image) {
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels + image.RowOffset(y);
        for (int32_t x = 0; x < image.width; ++x) ++bins[row[x]];
    }
}

CHistogramCounter::CHistogramCounter(bool rgb) : rgb_(rgb), singles_(rgb ? 3 * 256 : 256, 0) {}

void CHistogramCounter::TFreeTables::operator()(uint32_t* tables) const {
    platform::FreeZeroedBlock(tables, bytes);
}

bool CHistogramCounter::UsePairs(int64_t n) {
    counted_ += n;
    if (!pairs_ && counted_ >= kPairsFrom) {
        // Without the memory for them, the pixels go on being counted one at a time.
        const size_t bytes = (rgb_ ? 4 : 1) * kPairs * sizeof(uint32_t);
        pairs_ = std::unique_ptr<uint32_t, TFreeTables>(
            static_cast<uint32_t*>(platform::AllocateZeroedBlock(bytes)), TFreeTables{bytes});
    }
    return pairs_ != nullptr;
}

void CHistogramCounter::CountOne(uint32_t pixel) {
    if (rgb_)
        CountSingle(singles_.data(), pixel);
    else
        ++singles_[pixel & 0xFF];
}

void CHistogramCounter::CountRGB(const uint32_t* pixels, int64_t n) {
    if (!UsePairs(n)) {
        for (int64_t i = 0; i < n; ++i) CountOne(pixels[i]);
        return;
    }
    uint32_t* pairs = pairs_.get();
    int64_t i = 0;
    if (GetSimdLevel() == TSimdLevel::Avx2) {
        i = n / kRun * kRun;
        CountBlocksAvx2(pairs, singles_.data(), pixels, n / kRun);
    }
    for (; i + kRun <= n; i += kRun) {
        const uint32_t* p = pixels + i;
        if (SameSixteen(p)) {
            if (p[0] & kAlpha) CountPair(pairs, p[0], p[0], kRun / 2);
            continue;
        }
        if (AllHaveAlpha(p)) {
            for (int k = 0; k < kRun; k += 2) CountPair(pairs, p[k], p[k + 1], 1);
            continue;
        }
        for (int k = 0; k < kRun; ++k) CountOne(p[k]);
    }
    for (; i < n; ++i) CountOne(pixels[i]);
}

void CHistogramCounter::Count8(const uint8_t* values, int64_t n) {
    if (!UsePairs(n)) {
        for (int64_t i = 0; i < n; ++i) CountOne(values[i]);
        return;
    }
    uint32_t* pairs = pairs_.get();
    int64_t i = 0;
    for (; i + kRun <= n; i += kRun) {
        const uint8_t* p = values + i;
        if (SameSixteen(p)) {
            pairs[uint32_t(p[0]) << 8 | p[0]] += kRun / 2;
            continue;
        }
        for (int k = 0; k < kRun; k += 2) ++pairs[uint32_t(p[k]) << 8 | p[k + 1]];
    }
    for (; i < n; ++i) CountOne(values[i]);
}

void CHistogramCounter::AddTo(uint32_t* red, uint32_t* green, uint32_t* blue) const {
    uint32_t* bins[3] = {red, green, blue};
    for (size_t c = 0; c < 3; ++c) {
        if (pairs_) {
            AddPairs(pairs_.get() + c * kPairs, bins[c]);
            AddPairs(pairs_.get() + 3 * kPairs, bins[c]);
        }
        for (size_t v = 0; v < 256; ++v) bins[c][v] += singles_[c * 256 + v];
    }
}

void CHistogramCounter::AddTo(uint32_t* bins) const {
    if (pairs_) AddPairs(pairs_.get(), bins);
    for (size_t v = 0; v < 256; ++v) bins[v] += singles_[v];
}

int64_t HistogramCounterBytes(bool rgb, int64_t pixels) {
    const int64_t singles = int64_t(sizeof(CHistogramCounter)) + (rgb ? 3 : 1) * 256 * int64_t(sizeof(uint32_t));
    return pixels < kPairsFrom ? singles : singles + (rgb ? 4 : 1) * int64_t(kPairs * sizeof(uint32_t));
}

int64_t HistogramCountersBytes(bool rgb, int64_t pixels, int32_t threads) {
    pixels = std::max<int64_t>(pixels, 0);
    const int64_t counters = std::max<int64_t>(threads, 1);
    const int64_t withPairs = std::min(counters, pixels / kPairsFrom);
    return withPairs * HistogramCounterBytes(rgb, kPairsFrom) + (counters - withPairs) * HistogramCounterBytes(rgb, 0);
}

CHistogramCounter* CHistogramCounters::Take() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!free_.empty()) {
            CHistogramCounter* counter = free_.back();
            free_.pop_back();
            return counter;
        }
    }
    auto made = std::make_unique<CHistogramCounter>(rgb_);
    std::lock_guard<std::mutex> hold(lock_);
    all_.push_back(std::move(made));
    return all_.back().get();
}

void CHistogramCounters::Give(CHistogramCounter* counter) {
    std::lock_guard<std::mutex> hold(lock_);
    free_.push_back(counter);
}

void CHistogramCounters::Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    free_.clear();
    all_.clear();
}

void CHistogramCounters::AddTo(uint32_t* bins) const {
    for (const auto& counter : all_) {
        if (rgb_)
            counter->AddTo(bins + 256, bins + 512, bins + 768);
        else
            counter->AddTo(bins);
    }
}

}  // namespace tavu
