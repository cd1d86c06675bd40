// Channel histograms of plain images: 256 counters each, index = channel value. The routines only
// add; the caller clears. The layers' histograms, the level dialog and the object window count
// with these.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// For every pixel with alpha, one count in the bin of its red, of its green and of its blue value.
void HistogramRGBCombined(uint32_t* bins, const CImage32& image);
// For every pixel with alpha, one count in each channel's own histogram.
void HistogramRGB(uint32_t* red, uint32_t* green, uint32_t* blue, const CImage32& image);
// One count per pixel, value 0 included.
void Histogram8(uint32_t* bins, const CImage8& image);

// The same counts for a whole picture, given piece by piece: a pixel adds to a counter, and every
// counter to the memory under it, so a count of one pixel at a time is held to the pace at which
// counters can be changed. Here neighbouring pixels are counted two at a time, each channel's
// pair of values as one counter of a table of pairs; the histogram of a channel is then what its
// table holds along one side added to what it holds along the other. Neighbours in a picture
// differ little, so the counters a picture touches stay few and in the caches. A run of equal
// pixels is counted at once. The tables are made only once a counter has counted as many pixels as
// a few tiles hold: a small picture is counted a pixel at a time. Pieces may come in any order; the
// sums are the same.
class CHistogramCounter {
public:
    // Counts of 32-bit pixels (HistogramRGB) or of 8-bit values (Histogram8): 4 tables (red,
    // green, blue, and grey for all three) or 1 of 65536 counters.
    explicit CHistogramCounter(bool rgb);

    // HistogramRGB of n pixels.
    void CountRGB(const uint32_t* pixels, int64_t n);
    // Histogram8 of n values.
    void Count8(const uint8_t* values, int64_t n);
    // The counts so far added to red, green and blue (HistogramRGB), or to bins (Histogram8).
    void AddTo(uint32_t* red, uint32_t* green, uint32_t* blue) const;
    void AddTo(uint32_t* bins) const;

private:
    // A pixel counted alone (one without alpha beside it, the last of an odd count, every pixel of a
    // small picture).
    void CountOne(uint32_t pixel);
    // The tables of pairs, made when the pixels counted so far with n more reach the pixels of a
    // few tiles; false while a pixel at a time is still the cheaper.
    bool UsePairs(int64_t n);

    // The tables of pairs, zeros until counted into, taken from the system and given back to it
    // whole with the counter: only the pages of the pairs a picture holds take memory.
    struct TFreeTables {
        size_t bytes;
        void operator()(uint32_t* tables) const;
    };

    bool rgb_;
    int64_t counted_ = 0;
    std::unique_ptr<uint32_t, TFreeTables> pairs_;
    // Counts of single values, 256 per table.
    std::vector<uint32_t> singles_;
};

// What a counter holds once it has counted `pixels` pixels: its counts of single values, and from a
// few tiles on its tables of pairs.
int64_t HistogramCounterBytes(bool rgb, int64_t pixels);
// What counting `pixels` pixels on `threads` threads at once holds at most: a counter for each
// thread, with its tables of pairs only where the pixels it counts reach them (no more counters
// than there are pixels for).
int64_t HistogramCountersBytes(bool rgb, int64_t pixels, int32_t threads);

// Counters for pieces of a picture counted on several threads at once: each piece counts into a
// counter no other running piece holds, and the sums of all of them are the picture's counts.
// Only as many counters are made as pieces run at the same time.
class CHistogramCounters {
public:
    explicit CHistogramCounters(bool rgb) : rgb_(rgb) {}

    // Calls count(counter) with a counter of its own.
    template <class Count>
    void With(Count count) {
        CHistogramCounter* counter = Take();
        count(*counter);
        Give(counter);
    }
    // A counter of its own for a caller that counts on one thread for as long as the counters
    // live (a picture's rows as they are read); counted with the others.
    CHistogramCounter& Own() { return *Take(); }
    // The counts of every counter added to bins, 4 x 256 in the order of a layer's histograms:
    // red, green and blue into the last three, 8-bit values into the first.
    void AddTo(uint32_t* bins) const;
    // Gives back the memory of every counter once the counts were taken: what remains counts from
    // nothing again.
    void Clear();

private:
    CHistogramCounter* Take();
    void Give(CHistogramCounter* counter);

    const bool rgb_;
    std::mutex lock_;
    std::vector<std::unique_ptr<CHistogramCounter>> all_;
    std::vector<CHistogramCounter*> free_;
};

}  // namespace tavu
