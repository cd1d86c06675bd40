/*
 * Checks the 32-bit row kernels against reference functions that restate each mode for one pixel
 * at a time. The randomized tests build a destination row, run the reference over a copy of it,
 * run the kernel on the original, and compare whole rows. They repeat this for two blend levels
 * and for each vector level the processor supports, so vector paths and per-pixel paths have to
 * agree bit for bit. Two further tests use the scalar kernel's output as the yardstick, and others
 * pin hand-computed results. Some reference branches call the shared BlendPixel functions, so for
 * those modes a test proves that the kernel agrees with them, not that their arithmetic is right.
 */
#include "image/row_kernel32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "image/blend_pixel.h"
#include "image/pixel_test_util.h"

namespace tavu {
namespace {

using testing_util::PixelRandom;
using testing_util::ScopedBlendLevel;
using testing_util::ScopedSimdLevel;
using testing_util::SimdLevelName;
using testing_util::SupportedSimdLevels;

// --- A plain per-pixel statement of each kernel rule, written apart from the kernels. ---

int Ch(uint32_t p, int i) {
    // An index above 2 would make the shift count negative, which is undefined, so alpha has its
    // own accessor.
    return int(p >> (16 - 8 * i)) & 255;
}  // i: 0 R, 1 G, 2 B
// The result is a signed int so that differences such as A(d) - m may go below zero before they
// are clamped.
int A(uint32_t p) {
    return int(p >> 24);
}
// Nothing is masked here: a channel outside 0..255 would spill into its neighbours, so callers
// clamp or prove the range first.
uint32_t Make(int a, const int c[3]) {
    return (uint32_t(a) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
}
// Applies f to the three colour channels and carries the alpha of d over unchanged. The channel
// index is passed along so that f can look up the matching source channel.
uint32_t Colours(uint32_t d, const std::function<int(int dc, int ch)>& f) {
    int c[3];
    for (int i = 0; i < 3; ++i) c[i] = f(Ch(d, i), i);
    return Make(A(d), c);
}
// Moves dc towards 255 - dc by e/255: e = 0 keeps it, e = 255 inverts it fully. The direction of
// rounding shows for dc above 127: dc = 200, e = 128 gives -145 * 128 / 255 = -72 and so 128,
// where rounding down would give 127.
int Invert(int dc, int e) {
    return dc + (255 - 2 * dc) * e / 255;
}  // truncates toward zero
// Turns an in-place blend into a function of values: d is a copy, so the caller's pixel stays as
// it was. The weight is cut to 8 bits and must already lie in 0..255.
uint32_t Bl(void (*fn)(uint32_t&, uint32_t, uint8_t), uint32_t d, uint32_t s, int a) {
    fn(d, s, uint8_t(a));
    return d;
}
uint32_t SetAlpha(uint32_t p, int a) {
    return (p & 0xFFFFFF) | (uint32_t(a) << 24);
}
// Lowers the alpha of d by the coverage m scaled by opacity a, stopping at 0, and leaves the
// colour bits alone. With alpha 100, m = 200 and a = 128, m becomes 100 and the alpha ends at 0.
// Opacity 0 scales m to 0, so d comes back unchanged.
uint32_t Erase(uint32_t d, int m, int a) {
    if (m == 0) return d;
    if (a < 255) m = a * m / 255;
    return SetAlpha(d, m == 255 ? 0 : std::max(0, A(d) - m));
}

// Expected result of BltSpan32 for one pixel. Modes 0 to 2 are settled before the opacity test
// because they ignore opacity; in the remaining modes opacity 0 keeps d. A mode without a case
// falls through to d.
uint32_t RefBlt32(const TBltInfo32& r, uint32_t s, uint32_t d) {
    const int a = r.opacity;
    if (r.mode == 0) return s;
    if (r.mode == 1) return d & s;
    if (r.mode == 2) return d | s;
    if (a == 0) return d;
    switch (r.mode) {
        case 4:
            // The weights a + 1 and 255 - a add up to 256, so the result cannot exceed 255, and a
            // = 255 reproduces the source colour exactly. The destination alpha stays.
            return Colours(d, [&](int dc, int i) { return (Ch(s, i) * (a + 1) + dc * (255 - a)) / 256; });
        case 5:
            // The key is compared over all 32 bits, so a pixel with the key's colour but another
            // alpha is still blended.
            return s == r.keyColor ? d : Bl(BlendPixelNormal, d, s, a);
        case 6:
            return Bl(BlendPixelAdd, d, s, a);
        case 8:
            // White has to be caught first: a factor of 255 divided by 256 would darken the pixel,
            // turning 255 into 254.
            if ((s & 0xFFFFFF) == 0xFFFFFF) return d;
            if (a == 255) return Colours(d, [&](int dc, int i) { return Ch(s, i) * dc / 256; });
            return Colours(d, [&](int dc, int i) {
                // Lower opacity lifts the source channel towards white, the neutral factor, in
                // steps of two. A source of 0 at a = 127 gives 2 * (255 * 128 / 512) = 126, so the
                // destination is multiplied by 126/256 instead of 0.
                const int f = std::min(255, Ch(s, i) + 2 * ((255 - Ch(s, i)) * (255 - a) / 512));
                return f * dc / 256;
            });
        case 12: {
            // Both ends of the weight need their own return, because the formula below is not
            // exact there. At w = 0 a white source over black would give 256 / 255 = 1 instead of
            // 0; at w = 255 a source of 254 would give 65025 / 255 = 255.
            const int w = a * A(s) / 255;
            if (w == 0) return d;
            if (w == 255) return (d & 0xFF000000) | (s & 0xFFFFFF);
            return Colours(d, [&](int dc, int i) {
                // The weights add up to 256 but the divisor is 255, so white over white gives 256
                // before the clamp.
                return std::min(255, (Ch(s, i) * (w + 1) + dc * (255 - w) + 1) / 255);
            });
        }
        case 13:
            if (A(s) == 0) return d;
            return Bl(r.over ? BlendPixelMultiplyOver : BlendPixelMultiplyAlpha, d, s, a);
        case 14:
            // The whole pixel is tested here, not just its alpha: a source with alpha 0 but some
            // colour still reaches the blend. RefStretch32 tests the alpha alone.
            return s == 0 ? d : Bl(BlendPixelAddAlpha, d, s, a);
        case 21:
            return Erase(d, A(s), a);
        case 22:
            // Mode 22 erases by what the source does not cover, so an empty source at opacity 255
            // clears the alpha completely, while in mode 21 it does nothing.
            return Erase(d, 255 - A(s), a);
        case 23:
            if (A(s) == 0) return d;
            if (r.over) return Bl(BlendPixelInverseOver, d, s, a);
            if (A(s) == 255 && a == 255)
                return Colours(d, [&](int dc, int i) { return Invert(dc, 255 - Ch(s, i)); });
            return Colours(d, [&](int dc, int i) {
                // The + 1 makes full alpha and opacity come to 256, which matches the exact case
                // above. Alpha 127 at a = 255 gives w = 128, so a black source channel inverts by
                // 255 * 128 / 256 = 127.
                const int w = (A(s) + 1) * a / 256 + 1;
                return Invert(dc, (255 - Ch(s, i)) * w / 256);
            });
        case 25:
            // The order of these cases matters. An empty source changes nothing, a transparent
            // destination has no colour to mix and takes the source with its alpha scaled, and a
            // full source replaces the pixel. What remains is blended, with a simpler rule for
            // opaque destinations, whose alpha stays 255.
            if (A(s) == 0) return d;
            if (A(d) == 0) return a < 255 ? SetAlpha(s, A(s) * a / 255) : s;
            if (A(s) == 255 && a == 255) return s;
            if (A(d) == 255) {
                const int w = A(s) * a / 255;
                return Colours(d, [&](int dc, int i) { return (dc * (255 - w) + Ch(s, i) * w) / 255; });
            }
            return Bl(BlendPixelOver, d, s, a);
    }
    return d;
}

// Expected result of StretchBltSpan32 for one sampled pixel. It is separate from RefBlt32 because
// several modes round differently, ignore the over flag or are not implemented when scaled.
uint32_t RefStretch32(const TBltInfo32& r, uint32_t s, uint32_t d) {
    const int a = r.opacity;
    switch (r.mode) {
        case 0:
            return s;
        case 8:  // the destination alpha is kept, as in the same-scale kernel
            // Mode 8 is decided before the opacity test, so opacity 0 is not a no-op here: a black
            // source then has the factor 254 and turns a destination of 255 into 253. The
            // same-scale rule returns d instead.
            if ((s & 0xFFFFFF) == 0xFFFFFF) return d;
            return Colours(d, [&](int dc, int i) {
                const int f = std::min(255, Ch(s, i) + 2 * ((255 - Ch(s, i)) * (255 - a) / 512));
                return f * dc / 256;
            });
        case 1:
        case 2:
        case 5:
        case 6:
            // These modes do nothing when scaled, although RefBlt32 implements them.
            return d;
    }
    if (a == 0) return d;
    switch (r.mode) {
        case 4: {
            if (a == 255) return s;
            int c[3];
            for (int i = 0; i < 3; ++i) {
                // The destination's share is computed in units of two and rounded down. With s =
                // 100, d = 201 and a = 127, q is 25 and the result 150; with s and d swapped, q is
                // -26 and the result 149. The division is written out by sign because C++ division
                // truncates towards zero.
                const int t = (Ch(d, i) - Ch(s, i)) * (255 - a) * 128;
                const int q = t >= 0 ? t / 65536 : -((-t + 65535) / 65536);  // toward minus infinity
                // The clamp is needed at the low end: s = 1, d = 0, a = 254 gives q = -1 and so -1
                // before clamping.
                c[i] = std::clamp(Ch(s, i) + 2 * q, 0, 255);
            }
            // The result takes the source's alpha, whereas mode 4 at the same scale keeps the
            // destination's.
            return Make(A(s), c);
        }
        case 12:
        case 21:
        case 22:
            return RefBlt32(r, s, d);
        case 13:
            return A(s) == 0 ? d : Bl(BlendPixelMultiplyAlpha, d, s, a);
        case 14:
            return A(s) == 0 ? d : Bl(BlendPixelAddAlpha, d, s, a);
        case 23: {
            // The over flag has no effect when scaled, so it is cleared in a copy before the
            // same-scale rule is reused.
            TBltInfo32 plain = r;
            plain.over = 0;
            return RefBlt32(plain, s, d);
        }
        case 25:
            if (A(s) == 0) return d;
            // The alpha is scaled by (a + 1) / 256 here and by a / 255 at the same scale. For
            // alpha 200 at opacity 200 that is 157 against 156, so the two rules cannot be merged.
            if (A(d) == 0) return a < 255 ? SetAlpha(s, A(s) * (a + 1) / 256) : s;
            if (A(s) == 255 && a == 255) return s;
            if (A(d) == 255) return Bl(BlendPixelAlpha, d, s, a);
            return Bl(BlendPixelOver, d, s, a);
    }
    return d;
}

// Expected result for one 8-bit coverage value v, for both BltSpan8To32 and its scaled
// counterpart. The scaled flag switches the few points where they differ: the meaning of colour 0,
// the over flag, mode 24, and mode 13 at opacity 0.
uint32_t Ref8To32(const TBltInfo32& r, int v, uint32_t d, bool scaled) {
    const int a = r.opacity;
    const uint32_t C = (r.color == 0 && !scaled) ? 0xFF000000 : r.color;
    switch (r.mode) {
        case 4: {
            if (v == 0) return d;
            const int w = a * v / 255;
            // Full weight stores the colour together with its alpha; below that the blend keeps
            // the destination's alpha. A weight that rounds down to 0 still goes through the
            // blend, since the skip above looks at v alone.
            return w == 255 ? C : Bl(BlendPixelNormal, d, C, w);
        }
        case 12: {
            const int w = a * v / 255;
            if (a == 0 || w == 0) return d;
            if (w == 255) return (d & 0xFF000000) | (C & 0xFFFFFF);
            return Colours(d, [&](int dc, int i) {
                return std::min(255, (Ch(C, i) * (w + 1) + dc * (255 - w) + 1) / 255);
            });
        }
        case 13: {
            // Opacity 0 is skipped early only when scaled; at the same scale the blend is still
            // called, with weight 0.
            if (v == 0 || (scaled && a == 0)) return d;
            const int w = a == 255 ? v : a * v / 255;
            return Bl(r.over && !scaled ? BlendPixelMultiplyOver : BlendPixelMultiplyAlpha, d, C, w);
        }
        case 14:
            if (a == 0 || v == 0) return d;
            return Bl(BlendPixelAddAlpha, d, C, a == 255 ? v : a * v / 255);
        case 17:
            // The coverage byte serves as an index here, so the table must hold 256 entries.
            // Without a table the pixel is left alone.
            return r.colorTable ? Bl(BlendPixelNormal, d, r.colorTable[v], a) : d;
        // Paints where coverage is missing, so v = 255 is the value that keeps d. A weight that
        // rounds to 0 is not skipped: v = 254 at a = 128 gives w = 0, and black then turns a
        // channel of 200 into 199.
        case 18: {
            if (a == 0 || v == 255) return d;
            const int w = a * (255 - v) / 255;
            return Colours(d, [&](int dc, int i) { return (Ch(C, i) * (w + 1) + dc * (255 - w)) / 256; });
        }
        case 21:
            return Erase(d, v, a);
        case 22:
            return Erase(d, 255 - v, a);
        case 23: {
            if (v == 0) return d;
            if (r.over && !scaled) return Bl(BlendPixelInverseOver, d, C, a * v / 255);
            return Colours(d, [&](int dc, int i) {
                // Below full strength the opacity enters twice, through k and through w. Black at
                // a = 128 and v = 255 gives k = 128 and w = 129, so the inversion strength is 128
                // * 129 / 256 = 64.
                const int k = a * (255 - Ch(C, i)) / 255;
                if (v == 255 && a == 255) return Invert(dc, k);
                const int w = a * v / 255 + 1;
                return Invert(dc, k * w / 256);
            });
        }
        case 24: {
            if (scaled || v == 0) return d;
            // u stays within 0..127, so no byte can wrap: values below 128 rise to at most 254 and
            // the others fall to at least 1. All four bytes move, alpha included, and the record's
            // colour is not used.
            const int u = 127 * (v * a / 255) / 255;
            uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                const int b = int(d >> sh) & 255;
                out |= uint32_t(b < 128 ? b + u : b - u) << sh;
            }
            return out;
        }
        case 25: {
            if (a == 0 || v == 0) return d;
            if (A(d) != 0) {
                if (A(C) == 255 && a == 255 && v == 255) return C;
                if (A(d) == 255) {
                    // The weight comes from coverage and opacity alone; the colour's own alpha
                    // plays no part on an opaque destination.
                    const int k = v * (a + 1) / 256;
                    return Colours(d, [&](int dc, int i) { return (dc * (256 - k) + Ch(C, i) * k) / 256; });
                }
                return Bl(BlendPixelOver, d, C, v * (a + 1) / 256);
            }
            // On a transparent destination the scaled coverage replaces the colour's alpha instead
            // of multiplying it.
            return SetAlpha(C, a < 255 ? v * (a + 1) / 256 : v);
        }
    }
    return d;
}

// Expected result for coverage v under mask value m. Unlike Ref8To32 it takes the colour as it is,
// so 0 is not turned into opaque black, and below full weight the colour's alpha takes part in the
// mix.
uint32_t RefMasked8To32(const TBltInfo32& r, int v, int m, uint32_t d) {
    const int a = r.opacity;
    const uint32_t C = r.color;
    if (a == 0 || v == 0 || m == 0 || (r.mode != 12 && r.mode != 25)) return d;
    int w = v;
    // Opacity is applied before the mask and each step truncates, so swapping them could change
    // the last bit. For v = 200, a = 128, m = 128 the weight goes 200, 100, 50.
    if (a < 255) w = a * w / 255;
    if (m < 255) w = m * w / 255;
    if (r.mode == 12) {
        if (w == 255) return (d & 0xFF000000) | (C & 0xFFFFFF);
        const int e = A(C) * w / 255;
        return Colours(d, [&](int dc, int i) { return (dc * (255 - e) + Ch(C, i) * e) / 255; });
    }
    if (A(C) == 255 && w == 255) return C;
    if (A(d) == 0) return w < 255 ? SetAlpha(C, A(C) * w / 255) : C;
    if (A(d) == 255) return Bl(BlendPixelAlpha, d, C, w);
    return Bl(BlendPixelOver, d, C, w);
}

// Expected result for one source bit b. Modes 0 and 2 ignore opacity and the record's colour; mode
// 2 paints set bits at the same scale and does nothing when scaled.
uint32_t Ref1To32(const TBltInfo32& r, bool b, uint32_t d, bool scaled) {
    const int a = r.opacity;
    const uint32_t C = r.color;
    if (r.mode == 0) return b ? 0xFF000000 : 0xFFFFFFFF;
    if (r.mode == 2) return (b && !scaled) ? 0xFF000000 : d;
    // When scaled, opacity 0 ends early in mode 23 alone; the other modes run their rule with a =
    // 0.
    if (a == 0 && (!scaled || r.mode == 23)) return d;
    // Shared by mode 12 and by mode 25 on opaque destinations. The full case must be separate
    // because k reaches at most 255 of 256: white over black would otherwise come out as 254.
    auto mode12 = [&]() {
        if (A(C) == 255 && a == 255) return (d & 0xFF000000) | (C & 0xFFFFFF);
        const int k = A(C) * (a + 1) / 256;
        return Colours(d, [&](int dc, int i) { return (dc * (256 - k) + Ch(C, i) * k) / 256; });
    };
    switch (r.mode) {
        case 3:
            // At full opacity the complement covers all 32 bits, so an opaque pixel becomes
            // transparent.
            return !b ? d : (a == 255 ? ~d : Bl(BlendPixelNormal, d, ~d, a));
        case 12:
            return (b && A(d) != 0) ? mode12() : d;
        case 13:
            if (!b) return d;
            return Bl(r.over && !scaled ? BlendPixelMultiplyOver : BlendPixelMultiplyAlpha, d, C, a);
        case 14:
            return b ? Bl(BlendPixelAddAlpha, d, C, a) : d;
        case 21:
            return !b ? d : (a == 255 ? SetAlpha(d, 0) : SetAlpha(d, std::max(0, A(d) - a)));
        case 22:
            return b ? d : (a == 255 ? SetAlpha(d, 0) : SetAlpha(d, std::max(0, A(d) - a)));
        case 23:
            if (!b) return d;
            if (r.over && !scaled) return Bl(BlendPixelInverseOver, d, C, a);
            return Colours(d, [&](int dc, int i) { return Invert(dc, a * (255 - Ch(C, i)) / 255); });
        case 25:
            if (!b) return d;
            if (A(d) != 0) {
                if (A(C) == 255 && a == 255) return C;
                if (A(d) == 255) return mode12();
                return Bl(BlendPixelOver, d, C, a);
            }
            // The colour's alpha is scaled by opacity here, whereas Ref8To32 replaces it with the
            // coverage.
            return a < 255 ? SetAlpha(C, A(C) * (a + 1) / 256) : C;
    }
    return d;
}

// Expected result of FillSpan32 for one pixel. Mode 1 has no early return for opacity 0, and its
// formula is not neutral there: black over 255 gives 255 * 255 / 256 = 254.
uint32_t RefFill32(const TFillInfo32& r, uint32_t d) {
    const int a = r.opacity;
    const uint32_t C = r.color;
    switch (r.mode) {
        case 0:
            return C;
        case 1:
            return Colours(d, [&](int dc, int i) { return (Ch(C, i) * (a + 1) + dc * (255 - a)) / 256; });
        case 3:
            if (a == 0) return d;
            if (A(C) == 255 && a == 255) return C;
            if (A(d) == 0) return a < 255 ? SetAlpha(C, A(C) * a / 255) : C;
            if (A(d) == 255) return Bl(BlendPixelAlpha, d, C, a);
            return Bl(BlendPixelOver, d, C, a);
    }
    return d;
}

// --- Random rows. Each trial checks the whole destination row, so pixels outside the span must
// stay untouched too. ---

struct Trial {
    // Span length, first source pixel and first destination pixel. Offsets that vary independently
    // make the kernels start at different alignments of the two rows.
    int n, sx, dx;
    std::vector<uint32_t> dst;
};

Trial MakeTrial(PixelRandom& rnd) {
    Trial t;
    t.n = rnd.Int(1, 37);
    t.sx = rnd.Int(0, 9);
    t.dx = rnd.Int(0, 5);
    // The row reaches three pixels past the span, and dx pixels lie before it, so a write outside
    // the span shows up in the comparison.
    t.dst = rnd.Pixels(t.dx + t.n + 3);
    // Runs of opaque and transparent destinations reach the grouped fast paths.
    const int kind = rnd.Int(0, 3);
    for (auto& p : t.dst) {
        if (kind == 1) p |= 0xFF000000;
        // The alpha is cleared only when the first draw takes the top byte out of the mask and the
        // second does not put it back. Cleared and untouched alphas therefore mix within one row,
        // and the colour bits survive under alpha 0.
        if (kind == 2) p &= (rnd.Int(0, 1) ? 0x00FFFFFFu : 0xFFFFFFFFu) | (rnd.Int(0, 1) ? 0xFF000000u : 0);
    }
    return t;
}

TBltInfo32 RandomRecord(PixelRandom& rnd, int mode) {
    TBltInfo32 r;
    r.mode = int8_t(mode);
    r.opacity = rnd.Byte();
    // Colour 0 is drawn on purpose, since BltSpan8To32 treats it as opaque black and a random
    // pixel would hardly ever be 0.
    r.color = rnd.Int(0, 5) == 0 ? 0 : rnd.Pixel();
    r.keyColor = 0xFF0000FF;
    r.over = uint8_t(rnd.Int(0, 1));
    return r;
}

// Scaled kernels: a source row of `len` pixels and a 16.16 start and step that stay inside it.
void RandomSampling(PixelRandom& rnd, int n, int len, int32_t* start, int32_t* step) {
    // The last 16.16 position that still maps to pixel len - 1. The step is then limited so that
    // start + (n - 1) * step does not pass it: with len = 2, n = 3 and start = 1, the largest step
    // is 65535 and the last position is 131071, which is pixel 1.
    const int64_t end = int64_t(len) * 65536 - 1;
    *start = int32_t(rnd.Int(0, int(end)));
    // A single pixel takes no step, and testing for it avoids a division by zero.
    const int64_t maxStep = n > 1 ? (end - *start) / (n - 1) : 0;
    *step = int32_t(rnd.Int(0, int(std::min<int64_t>(maxStep, 3 * 65536))));
}

// Includes numbers that some or all kernels do not implement, to check that those leave the row
// unchanged.
constexpr int kModes[] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                          13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// Runs `body` for every mode at both blend levels and every vector level the processor runs.
void ForEveryConfiguration(const std::function<void(int mode, const std::string& what)>& body) {
    // Both scoped settings stay alive while body runs, so kernel and reference work under the same
    // levels. Calling the reference outside body could compare two different blend levels.
    for (int level : {2, 3}) {
        ScopedBlendLevel scoped(level);
        for (TSimdLevel simd : SupportedSimdLevels()) {
            ScopedSimdLevel scopedSimd(simd);
            const std::string what = "blend level " + std::to_string(level) + ", " + SimdLevelName(simd);
            for (int mode : kModes) body(mode, what);
        }
    }
}

// Trials for each mode in each configuration: 28 modes at two blend levels make 3360 random rows
// per vector level.
constexpr int kTrials = 60;

TEST(RowKernel32, BltSpan32FollowsTheRuleOfEveryMode) {
    PixelRandom rnd(11);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        for (int k = 0; k < kTrials; ++k) {
            Trial t = MakeTrial(rnd);
            const TBltInfo32 r = RandomRecord(rnd, mode);
            // The source ends exactly with the span, so a kernel must not read beyond sx + n.
            std::vector<uint32_t> src = rnd.Pixels(t.sx + t.n);
            // Random pixels would practically never equal the key, so it is planted at the start
            // of the span to reach the skip in mode 5.
            if (k % 5 == 0) src[size_t(t.sx)] = r.keyColor;
            std::vector<uint32_t> want = t.dst;
            for (int i = 0; i < t.n; ++i)
                want[size_t(t.dx + i)] = RefBlt32(r, src[size_t(t.sx + i)], want[size_t(t.dx + i)]);
            BltSpan32(r, src.data(), t.sx, t.dst.data(), t.dx, t.n);
            // A failed assertion returns from this lambda only; the remaining modes and
            // configurations still run and report their own failures.
            ASSERT_EQ(t.dst, want) << "mode " << mode << ", " << what << ", opacity " << int(r.opacity);
        }
    });
}

TEST(RowKernel32, StretchBltSpan32FollowsTheRuleOfEveryMode) {
    PixelRandom rnd(12);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        for (int k = 0; k < kTrials; ++k) {
            Trial t = MakeTrial(rnd);
            const TBltInfo32 r = RandomRecord(rnd, mode);
            const int len = rnd.Int(1, 20);
            const std::vector<uint32_t> src = rnd.Pixels(len);
            int32_t start, step;
            RandomSampling(rnd, t.n, len, &start, &step);
            std::vector<uint32_t> want = t.dst;
            for (int i = 0; i < t.n; ++i) {
                // Each position is computed from i in 64 bits instead of being accumulated, which
                // states the sampling rule directly.
                const uint32_t s = src[size_t((int64_t(start) + int64_t(i) * step) >> 16)];
                want[size_t(t.dx + i)] = RefStretch32(r, s, want[size_t(t.dx + i)]);
            }
            StretchBltSpan32(r, src.data(), t.dst.data(), t.dx, t.n, start, step);
            ASSERT_EQ(t.dst, want) << "mode " << mode << ", " << what << ", opacity " << int(r.opacity);
        }
    });
}

TEST(RowKernel32, CoverageKernelsFollowTheRuleOfEveryMode) {
    PixelRandom rnd(13);
    std::vector<uint32_t> table = rnd.Pixels(256);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        for (int k = 0; k < kTrials; ++k) {
            Trial t = MakeTrial(rnd);
            TBltInfo32 r = RandomRecord(rnd, mode);
            // Some trials pass no table, so that mode 17 also runs its null case.
            r.colorTable = k % 7 == 0 ? nullptr : table.data();
            const std::vector<uint8_t> src = rnd.Bytes(t.sx + t.n);
            const std::vector<uint8_t> mask = rnd.Bytes(t.sx + t.n);

            // The three kernels in this trial each start again from t.dst, so an error in one
            // cannot carry over into the next comparison.
            std::vector<uint32_t> want = t.dst, got = t.dst;
            for (int i = 0; i < t.n; ++i)
                want[size_t(t.dx + i)] = Ref8To32(r, src[size_t(t.sx + i)], want[size_t(t.dx + i)], false);
            BltSpan8To32(r, src.data(), t.sx, got.data(), t.dx, t.n);
            ASSERT_EQ(got, want) << "BltSpan8To32 mode " << mode << ", " << what << ", opacity "
                                 << int(r.opacity);

            want = got = t.dst;
            for (int i = 0; i < t.n; ++i) {
                const size_t j = size_t(t.sx + i);
                want[size_t(t.dx + i)] = RefMasked8To32(r, src[j], mask[j], want[size_t(t.dx + i)]);
            }
            BltMaskedSpan8To32(r, src.data(), t.sx, got.data(), t.dx, t.n, mask.data());
            ASSERT_EQ(got, want) << "BltMaskedSpan8To32 mode " << mode << ", " << what;

            int32_t start, step;
            RandomSampling(rnd, t.n, int(src.size()), &start, &step);
            want = got = t.dst;
            for (int i = 0; i < t.n; ++i) {
                const int v = src[size_t((int64_t(start) + int64_t(i) * step) >> 16)];
                want[size_t(t.dx + i)] = Ref8To32(r, v, want[size_t(t.dx + i)], true);
            }
            StretchBltSpan8To32(r, src.data(), got.data(), t.dx, t.n, start, step);
            ASSERT_EQ(got, want) << "StretchBltSpan8To32 mode " << mode << ", " << what;
        }
    });
}

TEST(RowKernel32, BitKernelsFollowTheRuleOfEveryMode) {
    PixelRandom rnd(14);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        for (int k = 0; k < kTrials; ++k) {
            Trial t = MakeTrial(rnd);
            const TBltInfo32 r = RandomRecord(rnd, mode);
            // The bit count is rounded up to whole bytes and one spare byte is added: sx = 9 and n
            // = 37 need 46 bits, which gives 6 + 1 bytes.
            const std::vector<uint8_t> bits = rnd.Bytes((t.sx + t.n + 7) / 8 + 1);
            auto bit = [&](int64_t i) { return ((bits[size_t(i >> 3)] >> (i & 7)) & 1) != 0; };

            std::vector<uint32_t> want = t.dst, got = t.dst;
            for (int i = 0; i < t.n; ++i)
                want[size_t(t.dx + i)] = Ref1To32(r, bit(t.sx + i), want[size_t(t.dx + i)], false);
            BltSpan1To32(r, bits.data(), t.sx, got.data(), t.dx, t.n);
            ASSERT_EQ(got, want) << "BltSpan1To32 mode " << mode << ", " << what << ", opacity "
                                 << int(r.opacity);

            int32_t start, step;
            // The length is counted in bits here, so sampling covers all sx + n valid bits and
            // never the padding.
            RandomSampling(rnd, t.n, t.sx + t.n, &start, &step);
            want = got = t.dst;
            for (int i = 0; i < t.n; ++i) {
                want[size_t(t.dx + i)] = Ref1To32(r, bit((int64_t(start) + int64_t(i) * step) >> 16),
                                                  want[size_t(t.dx + i)], true);
            }
            StretchBltSpan1To32(r, bits.data(), got.data(), t.dx, t.n, start, step);
            ASSERT_EQ(got, want) << "StretchBltSpan1To32 mode " << mode << ", " << what << ", opacity "
                                 << int(r.opacity);
        }
    });
}

TEST(RowKernel32, FillSpan32FollowsTheRuleOfEveryMode) {
    PixelRandom rnd(15);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        for (int k = 0; k < kTrials; ++k) {
            Trial t = MakeTrial(rnd);
            TFillInfo32 r;
            r.mode = int8_t(mode);
            r.opacity = rnd.Byte();
            r.color = rnd.Pixel();
            std::vector<uint32_t> want = t.dst;
            for (int i = 0; i < t.n; ++i) want[size_t(t.dx + i)] = RefFill32(r, want[size_t(t.dx + i)]);
            FillSpan32(r, t.dst.data(), t.dx, t.n);
            ASSERT_EQ(t.dst, want) << "mode " << mode << ", " << what << ", opacity " << int(r.opacity);
        }
    });
}

// The vector paths against the scalar rule on long random rows, at both blend levels.
TEST(RowKernel32, VectorPathsMatchTheScalarRule) {
    PixelRandom rnd(16);
    const std::vector<TSimdLevel> levels = SupportedSimdLevels();
    for (int level : {2, 3}) {
        ScopedBlendLevel scoped(level);
        for (int k = 0; k < 200; ++k) {
            const int n = rnd.Int(1, 400);
            // Eleven modes, an odd number, so the k % 2 choice of opaque rows below falls on each
            // mode both ways over the 200 rounds.
            const std::vector<int> modes{4, 8, 12, 13, 14, 18, 21, 22, 25, 1, 3};
            const int mode = modes[size_t(k % int(modes.size()))];
            TBltInfo32 r = RandomRecord(rnd, mode);
            const std::vector<uint32_t> src = rnd.Pixels(n);
            std::vector<uint32_t> dst0 = rnd.Pixels(n);
            // Half the rows opaque: the normal blends take their table paths on opaque groups.
            if (k % 2 == 0) {
                for (auto& p : dst0) p |= 0xFF000000;
            }
            const std::vector<uint8_t> cover = rnd.Bytes(n);
            // Runs of set and clear bits, and single ones.
            std::vector<uint8_t> bits = rnd.Bytes(n / 8 + 1);
            // The index moves in steps of three and so alternates between even and odd, which
            // makes the overwritten bytes alternate between all clear and all set, with random
            // bytes in between.
            for (size_t b = 0; b < bits.size(); b += 3) bits[b] = b % 2 ? 0xFF : 0;
            TFillInfo32 f;
            // The fill shares the mode list, although FillSpan32 paints only in 1 and 3 of it; in
            // the others the row must stay as it was.
            f.mode = r.mode;
            f.opacity = r.opacity;
            f.color = r.color;
            // Indexed by vector level, then by kernel. Entry 0 is the baseline below, so the
            // scalar level must have the value 0 and be among the supported levels.
            std::vector<std::vector<uint32_t>> results[3];
            for (TSimdLevel simd : levels) {
                ScopedSimdLevel scopedSimd(simd);
                auto& res = results[int(simd)];
                res.assign(7, dst0);
                BltSpan32(r, src.data(), 0, res[0].data(), 0, n);
                BltSpan8To32(r, cover.data(), 0, res[1].data(), 0, n);
                FillSpan32(f, res[2].data(), 0, n);
                // A start of 0 and a step of 65536, which is 1.0, map destination pixel i to
                // source pixel i, so the scaled kernels run over the same data without leaving it.
                StretchBltSpan32(r, src.data(), res[3].data(), 0, n, 0, 65536);
                BltSpan1To32(r, bits.data(), 0, res[4].data(), 0, n);
                StretchBltSpan8To32(r, cover.data(), res[5].data(), 0, n, 0, 65536);
                StretchBltSpan1To32(r, bits.data(), res[6].data(), 0, n, 0, 65536);
            }
            for (TSimdLevel simd : levels) {
                for (int j = 0; j < 7; ++j)
                    ASSERT_EQ(results[int(simd)][size_t(j)], results[0][size_t(j)])
                        << "kernel " << j << " mode " << mode << " " << SimdLevelName(simd);
            }
        }
    }
}

// The coverage kernels of mode 12 over rows made of runs of no coverage, full coverage and mixed
// coverage, at full and partial opacity: every vector level gives the pixels of the scalar rule,
// also where a run of sixteen skips or takes the colour whole.
TEST(RowKernel32, CoverageRunsMatchTheScalarRule) {
    PixelRandom rnd(17);
    for (int level : {2, 3}) {
        ScopedBlendLevel scoped(level);
        for (int opacity : {255, 254, 128, 1})
            for (int n : {16, 23, 32, 128, 141}) {
                std::vector<uint8_t> cover(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    // The kind of coverage changes every sixteen pixels, and n shifts which kind
                    // comes first. For n = 23 the first sixteen alternate between 254 and 255 and
                    // the last seven are 0. The 254s are there to catch a path that takes nearly
                    // full coverage for full.
                    const int run = (i / 16 + n) % 4;
                    cover[size_t(i)] = uint8_t(run == 0 ? 0 : run == 1 ? 255 : run == 2 ? rnd.Byte() : 254 + i % 2);
                }
                std::vector<uint32_t> dst0 = rnd.Pixels(n);
                for (size_t i = 0; i < dst0.size(); i += 3) dst0[i] |= 0xFF000000u;
                TBltInfo32 r;
                r.mode = 12;
                r.opacity = uint8_t(opacity);
                // Odd lengths use colour 0, which the same-scale kernel paints as opaque black and
                // the scaled one as transparent black.
                r.color = n % 2 ? 0 : rnd.Pixel();
                std::vector<uint32_t> want[2];
                for (TSimdLevel simd : SupportedSimdLevels()) {
                    ScopedSimdLevel scopedSimd(simd);
                    std::vector<uint32_t> got[2] = {dst0, dst0};
                    BltSpan8To32(r, cover.data(), 0, got[0].data(), 0, n);
                    StretchBltSpan8To32(r, cover.data(), got[1].data(), 0, n, 0, 65536);
                    for (int k = 0; k < 2; ++k) {
                        // Relies on the scalar level coming first in the list; otherwise the first
                        // comparison would be against an empty row.
                        if (simd == TSimdLevel::Scalar) want[k] = got[k];
                        ASSERT_EQ(got[k], want[k]) << "kernel " << k << " opacity " << opacity << " n " << n
                                                   << " " << SimdLevelName(simd);
                    }
                }
            }
    }
}

TEST(RowKernel32, WorkedExamples) {
    ScopedBlendLevel scoped(3);
    struct Case {
        const char* what;
        int mode, opacity;
        uint32_t s, d, want;
    };
    // Each expected value can be traced by hand: in the multiply case 0x80 * 0xFF / 256 = 127 =
    // 0x7F, and in the onto-transparent case 200 * 128 / 255 = 100 = 0x64.
    const Case blt[] = {
        {"normal: opaque source at 255 copies colour, keeps alpha", 12, 255, 0xFF123456, 0x80FFFFFF,
         0x80123456},
        {"normal: weight 0 changes nothing", 12, 128, 0x01FFFFFF, 0xFF000000, 0xFF000000},
        {"normal: full weight takes 254 exactly", 12, 255, 0xFFFE01FE, 0xFF00FF00, 0xFFFE01FE},
        {"normal onto transparent scales alpha", 25, 128, 0xC8102030, 0x00FFFFFF, 0x64102030},
        {"erase where empty clears alpha, keeps colour", 22, 255, 0x00000000, 0xFF123456, 0x00123456},
        {"erase by alpha with empty source does nothing", 21, 255, 0x00000000, 0xFF123456, 0xFF123456},
        {"multiply keeps destination alpha", 8, 255, 0x80808080, 0x40FF0000, 0x407F0000},
    };
    for (const Case& c : blt) {
        TBltInfo32 r;
        r.mode = int8_t(c.mode);
        r.opacity = uint8_t(c.opacity);
        uint32_t d = c.d;
        BltSpan32(r, &c.s, 0, &d, 0, 1);
        EXPECT_EQ(d, c.want) << c.what << std::hex << " got " << d;
    }

    // The scaled multiply keeps the destination alpha too.
    TBltInfo32 mul;
    mul.mode = 8;
    const uint32_t grey = 0x80808080;
    uint32_t d = 0x40FF0000;
    StretchBltSpan32(mul, &grey, &d, 0, 1, 0, 65536);
    EXPECT_EQ(d, 0x407F0000u);

    // Colour 0 paints opaque black at the same scale and transparent black when scaled.
    TBltInfo32 paint;
    // The opacity is not set, so this relies on the record's default being 255: the colour is
    // stored whole, alpha included, only at a weight of 255.
    paint.mode = 4;
    const uint8_t full = 255;
    d = 0xFFFFFFFF;
    BltSpan8To32(paint, &full, 0, &d, 0, 1);
    EXPECT_EQ(d, 0xFF000000u);
    d = 0xFFFFFFFF;
    StretchBltSpan8To32(paint, &full, &d, 0, 1, 0, 65536);
    EXPECT_EQ(d, 0x00000000u);

    // Contrast marker on mid grey at full coverage and opacity: every byte becomes 1.
    TBltInfo32 marker;
    marker.mode = 24;
    // Here u is 127, and each byte of 128 is not below 128, so it falls to 128 - 127 = 1.
    d = 0x80808080;
    BltSpan8To32(marker, &full, 0, &d, 0, 1);
    EXPECT_EQ(d, 0x01010101u);

    // A row of clear bits becomes opaque white in mode 0; mode 3 at 255 inverts alpha too.
    const uint8_t clear = 0, set = 1;
    TBltInfo32 bw;
    // The middle pixel starts with a value that is neither black nor white, so the check fails if
    // nothing was written.
    uint32_t row[3] = {0, 0x12345678, 0};
    BltSpan1To32(bw, &clear, 0, row, 0, 3);
    EXPECT_EQ(row[1], 0xFFFFFFFFu);
    TBltInfo32 inv;
    inv.mode = 3;
    d = 0xFF102030;
    BltSpan1To32(inv, &set, 0, &d, 0, 1);
    EXPECT_EQ(d, 0x00EFDFCFu);
}

TEST(RowKernel32, FillSpanAA32WeightsTheEnds) {
    TFillInfo32 f;
    f.opacity = 255;
    f.color = 0xFFFFFFFF;
    // The weight each pixel got, read back from an opaque black row blended with white.
    auto weights = [&](int width, double x0, double x1) {
        // White over opaque black makes each channel equal to the blended weight, so reading the
        // blue byte is enough.
        std::vector<uint32_t> row(size_t(width), 0xFF000000);
        FillSpanAA32(f, row.data(), width, x0, x1);
        std::vector<int> w;
        for (uint32_t p : row) w.push_back(int(p & 0xFF));
        return w;
    };
    auto weightFor = [](int w) { return (255 * (w + 1)) / 256; };  // BlendPixelNormal of white onto black
    // The left end expects 255 - trunc(0.25 * 255) = 192 and the right end trunc(0.75 * 255) =
    // 191, although both pixels are covered by three quarters.
    EXPECT_EQ(weights(8, 2.25, 5.75),
              (std::vector<int>{0, 0, weightFor(192), 255, 255, weightFor(191), 0, 0}));
    // The ends may be given in either order.
    EXPECT_EQ(weights(8, 5.75, 2.25), weights(8, 2.25, 5.75));
    // A span that starts before the row covers pixel 0 completely; the two cases after it lie
    // wholly outside and must paint nothing.
    EXPECT_EQ(weights(4, -0.5, 2.5), (std::vector<int>{255, 255, weightFor(127), 0}));
    EXPECT_EQ(weights(4, -3.0, -0.5), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(weights(4, 4.0, 9.0), (std::vector<int>{0, 0, 0, 0}));
    // A span cut at the end of the row: its last pixel is covered from 2.5 to the edge.
    EXPECT_EQ(weights(3, 1.5, 7.25), (std::vector<int>{0, weightFor(128), 255}));
    EXPECT_EQ(weights(3, 2.5, 7.25), (std::vector<int>{0, 0, weightFor(128)}));

    // Both ends in one pixel: "over" at the covered fraction, even on an opaque pixel.
    std::vector<uint32_t> row(3, 0x00000000);
    FillSpanAA32(f, row.data(), 3, 1.25, 1.75);
    EXPECT_EQ(row[1], 0x7FFFFFFFu);  // weight trunc(0.5 * 255) = 127 onto transparent
}

TEST(RowKernel32, NullRowsAndEmptyCountsDoNothing) {
    // The default record has mode 0, which stores without looking at opacity, so a kernel that
    // ignored the null row or the count would visibly change d.
    TBltInfo32 r;
    uint32_t d = 0x12345678;
    const uint32_t s = 0xFFFFFFFF;
    BltSpan32(r, nullptr, 0, &d, 0, 1);
    BltSpan32(r, &s, 0, &d, 0, 0);
    BltSpan32(r, &s, 0, &d, 0, -5);
    StretchBltSpan32(r, &s, &d, 0, 0, 0, 0);
    BltSpan8To32(r, nullptr, 0, &d, 0, 1);
    TFillInfo32 f;
    FillSpan32(f, &d, 0, -1);
    EXPECT_EQ(d, 0x12345678u);
}

// The tile walks pass over absent source tiles in these modes, so a zero source must change nothing
// there at any opacity and level.
TEST(RowKernel32, ModesThatKeepTheDestinationUnderZeroSources) {
    PixelRandom rnd(17);
    const std::vector<uint32_t> zeros(64, 0);
    ForEveryConfiguration([&](int mode, const std::string& what) {
        if (!BltSpan32KeepsDestinationUnderZero(mode)) return;
        // Takes the place of the random opacity, so both ends and their neighbours are tested in
        // each mode.
        for (int opacity : {0, 1, 128, 254, 255}) {
            TBltInfo32 r = RandomRecord(rnd, mode);
            r.opacity = uint8_t(opacity);
            const std::vector<uint32_t> before = rnd.Pixels(64);
            std::vector<uint32_t> after = before;
            BltSpan32(r, zeros.data(), 0, after.data(), 0, 64);
            ASSERT_EQ(after, before) << "mode " << mode << ", " << what << ", opacity " << opacity;
        }
    });
}

TEST(BlendMode, OnlyFourModesWriteOverEmptySources) {
    // Covers the same range as kModes. This predicate is separate from
    // BltSpan32KeepsDestinationUnderZero: mode 1 counts as skipping here, yet RefBlt32 turns d
    // into 0 when its source is 0.
    for (int mode = -1; mode <= 26; ++mode) {
        const bool writes = mode == 0 || mode == 11 || mode == 18 || mode == 22;
        EXPECT_EQ(BlendModeSkipsEmptySource(mode), !writes) << mode;
    }
}

}  // namespace
}  // namespace tavu
