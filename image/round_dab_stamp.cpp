#include "image/round_dab_stamp.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "image/blend_pixel.h"
#include "image/blend_table.h"
#include "image/noise_image.h"
#include "image/pixel_value.h"
#include "image/round_dab_coverage.h"
#include "image/row_kernel1.h"
#include "image/safe_math.h"
#include "image/simd_level.h"
#include "image/simd_target.h"

namespace tavu {

namespace {

// What every stamper sets up before its rows: the coverage model, the falloff of soft dabs and
// the pixel range of each row.
struct TDabRows {
    CRoundDabCoverage cover;
    std::vector<int32_t> falloff;
    const int32_t* distance = nullptr;
    // A soft pixel farther than r + 1 from the centre pixel is skipped (distance table units).
    int64_t softLimit = 0;
    double softRadius = 0.0;
    bool soft = false;

    bool Setup(double x, double y, double r, const TDabOptions& p, int32_t width, int32_t height) {
        if (!cover.Setup(x, y, r, p.grid, width, height)) return false;
        soft = p.soft != 0;
        if (soft) {
            BuildSoftDabTable(r, p.opacity, p.hardness, &falloff);
            distance = GetBltTable().distanceTable;
            softLimit = int64_t(TruncToInt32((r + 1.0) * 256.0)) * 256;
            softRadius = r + 1.01;
        }
        return true;
    }

    // Prepares row py and gives the pixels worth visiting; false when there are none.
    bool Row(int32_t py, int32_t* first, int32_t* last) {
        // A large soft dab reads no coverage: its pixels are whole (corner class 4).
        if (!soft || cover.small) cover.BeginRow(py);
        if (soft) {
            // Only pixels within r + 1 of the centre pixel pass the falloff's distance test; the
            // range is taken a pixel wider, and the test still decides.
            const double dy = std::abs(py - cover.centreY);
            const double reach = softRadius * softRadius - dy * dy;
            if (reach < 0.0) return false;
            const int32_t dx = int32_t(std::sqrt(reach)) + 1;
            *first = std::max(cover.left, cover.centreX - dx);
            *last = std::min(cover.right - 1, cover.centreX + dx);
        } else {
            *first = cover.edgeFirst;
            *last = cover.edgeLast;
        }
        return *first <= *last;
    }

    // Soft falloff of pixel px in row py, or -1 when the pixel lies beyond r + 1.
    int32_t SoftAlpha(int32_t px, int32_t py) const {
        const int64_t e = distance[std::abs(py - cover.centreY) * 512 + std::abs(px - cover.centreX)];
        if (e > softLimit) return -1;
        return falloff[size_t(e >> 14)];
    }

    // Corner class of a hard pixel: 4 whole, 1 to 3 rim, 0 outside; small dabs are all rim.
    int32_t HardClass(int32_t px) const {
        if (cover.small) return 1;
        if (px >= cover.wholeFirst && px <= cover.wholeLast) return 4;
        return cover.CornerCount(px);
    }
};

uint32_t Round255(uint32_t v) {
    return ((v + 1) + ((v + 1) >> 8)) >> 8;
}

// Source-over of colour s at alpha a onto d (which may be transparent).
inline void CompositeOnto32(uint32_t& d, uint32_t s, uint32_t a) {
    const uint32_t dA = d >> 24;
    const uint32_t sA = s >> 24;
    if (dA == 0) {
        d = a == 255 ? s : ((s & 0x00FFFFFFu) | ((sA * a / 255u) << 24));
        return;
    }
    if (sA == 255 && a == 255) {
        d = s;
        return;
    }
    if (dA == 255) {
        const uint32_t w0 = sA * a + 1;
        const uint32_t w = (w0 + (w0 >> 8)) >> 8;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t c = ((s >> shift) & 0xFFu) * w + ((d >> shift) & 0xFFu) * (255u - w) + 1;
            out |= ((c + (c >> 8)) >> 8) << shift;
        }
        d = out;
        return;
    }
    const uint32_t P = sA * a;
    const uint32_t Q = dA * 255u;
    const uint32_t p = Round255(P);
    const uint32_t q = Round255(Q);
    const uint32_t T = P + Q - p * q;
    if (T == 0) return;
    const uint32_t m = (255u - p) * q;
    uint32_t out = Round255(T) << 24;
    // One reciprocal for the three quotients; each is then made exact.
    const double inverse = 1.0 / double(T);
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFFu;
        uint32_t dc = (d >> shift) & 0xFFu;
        if (dc != sc) {
            // Both products stay below 2^25, so the sum fits 32 bits.
            const uint32_t num = dc * m + sc * P;
            dc = uint32_t(double(num) * inverse);
            if (dc * T > num) --dc;
            if ((dc + 1) * T <= num) ++dc;
        }
        out |= std::min<uint32_t>(dc, 255u) << shift;
    }
    d = out;
}

// CompositeOnto32 of the colour s for eight pixels d at their own alphas a (lanes of 1 .. 255):
// each branch of the rule for every lane, the lane's branch chosen at the end. The general
// branch's quotients (numerators below 2^25) come from a single-precision estimate, at most one
// off, which the exact remainder mends.
SORVEL_TARGET_AVX2 inline __m256i Round255x8(__m256i v) {
    const __m256i v1 = _mm256_add_epi32(v, _mm256_set1_epi32(1));
    return _mm256_srli_epi32(_mm256_add_epi32(v1, _mm256_srli_epi32(v1, 8)), 8);
}

SORVEL_TARGET_AVX2 __m256i CompositeOnto32x8(__m256i d, uint32_t s, __m256i a) {
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi32(255), low = c255;
    const __m256i sv = _mm256_set1_epi32(int32_t(s));
    const uint32_t sA = s >> 24;
    const __m256i dA = _mm256_srli_epi32(d, 24);
    const __m256i full = _mm256_cmpeq_epi32(a, c255);
    const __m256i empty = _mm256_cmpeq_epi32(dA, zero), opaque = _mm256_cmpeq_epi32(dA, c255);
    const __m256i P = _mm256_mullo_epi32(a, _mm256_set1_epi32(int32_t(sA)));
    // Onto a transparent pixel: the colour at alpha floor(sA * a / 255).
    const __m256i scaledAlpha = _mm256_srli_epi32(_mm256_mullo_epi32(P, _mm256_set1_epi32(0x8081)), 23);
    const __m256i ontoEmpty = _mm256_blendv_epi8(
        _mm256_or_si256(_mm256_and_si256(sv, _mm256_set1_epi32(0x00FFFFFF)), _mm256_slli_epi32(scaledAlpha, 24)),
        sv, full);
    if (_mm256_movemask_epi8(empty) == -1) return ontoEmpty;
    // The lanes the last two branches decide; only the branches some lane takes are worked out.
    const __m256i taken = sA == 255 ? _mm256_or_si256(empty, full) : empty;
    const bool anyOpaque = _mm256_movemask_epi8(_mm256_andnot_si256(taken, opaque)) != 0;
    const bool anyOver = _mm256_movemask_epi8(_mm256_andnot_si256(_mm256_or_si256(taken, opaque), _mm256_set1_epi32(-1))) != 0;
    // Onto an opaque pixel: the /255 mix by w = Round255(sA * a), alpha 255.
    const __m256i w = Round255x8(P), wd = _mm256_sub_epi32(c255, w);
    __m256i ontoFull = _mm256_set1_epi32(int32_t(0xFF000000u));
    // Otherwise over: P = sA * a, q = dA, T = P + dA * (255 - p), colours floor((d * m + s * P) / T).
    const __m256i m = _mm256_mullo_epi32(_mm256_sub_epi32(c255, Round255x8(P)), dA);
    const __m256i T = _mm256_add_epi32(P, m);
    const __m256 Tf = _mm256_cvtepi32_ps(T);
    __m256i over = _mm256_slli_epi32(Round255x8(T), 24);
    for (int shift = 0; shift < 24; shift += 8) {
        const __m128i by = _mm_cvtsi32_si128(shift);
        const __m256i dc = _mm256_and_si256(_mm256_srl_epi32(d, by), low);
        const __m256i sc = _mm256_set1_epi32(int32_t((s >> shift) & 255));
        if (anyOpaque) {
            const __m256i mix = _mm256_add_epi32(
                _mm256_add_epi32(_mm256_mullo_epi32(sc, w), _mm256_mullo_epi32(dc, wd)), _mm256_set1_epi32(1));
            const __m256i mixed = _mm256_srli_epi32(_mm256_add_epi32(mix, _mm256_srli_epi32(mix, 8)), 8);
            ontoFull = _mm256_or_si256(ontoFull, _mm256_sll_epi32(mixed, by));
        }
        if (anyOver) {
            const __m256i num = _mm256_add_epi32(_mm256_mullo_epi32(dc, m), _mm256_mullo_epi32(sc, P));
            __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(num), Tf));
            const __m256i rem = _mm256_sub_epi32(num, _mm256_mullo_epi32(q, T));
            // Masks count -1: one down where the estimate overshot, one up where it fell short.
            q = _mm256_sub_epi32(_mm256_add_epi32(q, _mm256_cmpgt_epi32(zero, rem)),
                                 _mm256_cmpgt_epi32(rem, _mm256_sub_epi32(T, _mm256_set1_epi32(1))));
            over = _mm256_or_si256(over, _mm256_sll_epi32(_mm256_min_epi32(q, c255), by));
        }
    }
    __m256i result = _mm256_blendv_epi8(over, ontoFull, opaque);
    if (sA == 255) result = _mm256_blendv_epi8(result, sv, full);
    return _mm256_blendv_epi8(result, ontoEmpty, empty);
}

// The pixels first .. last of a row of a plain soft dab composited in the colour, eight at a time,
// as the rule's loop does them one by one (StampRoundDab32); pixels[0] is pixel `first`. Answers
// the first pixel left.
SORVEL_TARGET_AVX2 int32_t SoftCompositeRowAvx2(uint32_t* pixels, int32_t first, int32_t last,
                                                const int32_t* distanceRow, int32_t cx, int32_t softLimit,
                                                const int32_t* falloff, uint32_t colour) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i zero = _mm256_setzero_si256(), beyond = _mm256_set1_epi32(softLimit);
    int32_t px = first;
    for (; px + 7 <= last; px += 8) {
        const __m256i dx = _mm256_abs_epi32(_mm256_add_epi32(_mm256_set1_epi32(px - cx), lanes));
        const __m256i e = _mm256_i32gather_epi32(distanceRow, dx, 4);
        const __m256i inside = _mm256_andnot_si256(_mm256_cmpgt_epi32(e, beyond), _mm256_set1_epi32(-1));
        const __m256i a = _mm256_mask_i32gather_epi32(zero, falloff, _mm256_srli_epi32(e, 14), inside, 4);
        const __m256i keep = _mm256_cmpeq_epi32(a, zero);
        if (_mm256_movemask_epi8(keep) == -1) continue;
        uint32_t* at = pixels + (px - first);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_blendv_epi8(CompositeOnto32x8(d, colour, a), d, keep));
    }
    return px;
}

inline void Write8(uint8_t& o, uint32_t v, uint32_t a, const TDabParam8& p) {
    if (p.maxMode) {
        if (o < a) o = uint8_t(a);
        return;
    }
    if (a == 255) {
        o = uint8_t(v);
        return;
    }
    if (p.alphaOver) {
        const uint32_t P = v * a;
        const uint32_t Q = uint32_t(o) * 255u;
        const uint32_t T = P + Q - Round255(P) * Round255(Q) + 1;
        o = uint8_t((T + (T >> 8)) >> 8);
        return;
    }
    const uint32_t T = v * a + (255u - a) * o + 1;
    o = uint8_t((T + (T >> 8)) >> 8);
}

bool HasTexture(const TDabOptions& p) {
    return p.texture32 || p.texture8 || p.texture1;
}

// Reads the mask row for target row py over the dab's columns; false when the row lies outside the
// mask, which skips the whole dab row.
bool ReadMaskRow(CImageTile8* mask, int32_t ofsX, int32_t ofsY, int32_t py, int32_t first, int32_t last) {
    const int32_t my = py + ofsY;
    if (my < 0 || my >= int32_t(mask->height)) return false;
    mask->ReadRowSpan(mask->GetRowBuffer(), first + ofsX, my, last - first + 1);
    return true;
}

// The mask value under target column px, or -1 outside the mask.
inline int32_t MaskAt(CImageTile8* mask, int32_t ofsX, int32_t px) {
    const int32_t mx = px + ofsX;
    if (mx < 0 || mx >= int32_t(mask->width)) return -1;
    return mask->GetRowBuffer()[mx];
}

}  // namespace

bool StampRoundDab32(CImageTile32* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                     double r, const TDabParam* param) {
    if (!target || !param) return false;
    const TDabParam& p = *param;
    TDabRows rows;
    if (!rows.Setup(x, y, r, p, int32_t(target->width), int32_t(target->height))) return false;
    uint32_t* row = target->GetRowBuffer();
    const bool textured = HasTexture(p);
    // A large soft dab without mask, texture or dither (the airbrush): each pixel is its falloff.
    const bool plainSoft = rows.soft && !rows.cover.small && !mask && !textured && !p.dither;
    // The pixels from..to of row py of a plain soft dab; pixels[0] is pixel `from`.
    auto softRow = [&](uint32_t* pixels, int32_t py, int32_t from, int32_t to) {
        const int32_t* distance = rows.distance + std::abs(py - rows.cover.centreY) * 512;
        const int32_t* falloff = rows.falloff.data();
        const int32_t cx = rows.cover.centreX;
        int32_t px = from;
        if (p.composite && GetSimdLevel() == TSimdLevel::Avx2 && rows.softLimit <= INT32_MAX)
            px = SoftCompositeRowAvx2(pixels, from, to, distance, cx, int32_t(rows.softLimit), falloff, p.color);
        for (; px <= to; ++px) {
            const int64_t e = distance[std::abs(px - cx)];
            if (e > rows.softLimit) continue;
            const uint32_t alpha = uint32_t(falloff[e >> 14]);
            if (alpha == 0) continue;
            if (p.composite) {
                CompositeOnto32(pixels[px - from], p.color, alpha);
            } else {
                BlendPixelNormal(pixels[px - from], p.color, uint8_t(alpha));
            }
        }
    };
    for (int32_t py = rows.cover.top; py < rows.cover.bottom; ++py) {
        int32_t first, last;
        if (!rows.Row(py, &first, &last)) continue;
        if (mask && !ReadMaskRow(mask, ofsX, ofsY, py, first, last)) continue;
        if (plainSoft) {
            // Where every tile the row's pixels lie in exists they are changed in place; otherwise
            // through the row buffer, whose write-back makes a tile only for a column left not all 0.
            CImage32* const* tileRow = target->tiles + int64_t(py >> CImageTile32::kTileShift) * target->tilesAcross;
            const int32_t c0 = first >> CImageTile32::kTileShift, c1 = last >> CImageTile32::kTileShift;
            bool present = true;
            for (int32_t c = c0; c <= c1; ++c) present = present && tileRow[c];
            if (present) {
                for (int32_t c = c0; c <= c1; ++c) {
                    const int32_t from = std::max(first, c << CImageTile32::kTileShift);
                    const int32_t to = std::min(last, (c << CImageTile32::kTileShift) + CImageTile32::kTileMask);
                    softRow(CImageTile32::TileRow(tileRow[c], py) + (from & CImageTile32::kTileMask), py, from, to);
                }
            } else {
                target->ReadRowSpan(row, first, py, last - first + 1);
                softRow(row + first, py, first, last);
                target->WriteRowSpan(row, first, py, last - first + 1);
            }
            continue;
        }
        target->ReadRowSpan(row, first, py, last - first + 1);
        for (int32_t px = first; px <= last; ++px) {
            int32_t alpha = p.opacity;
            int32_t k;
            if (rows.soft) {
                alpha = rows.SoftAlpha(px, py);
                if (alpha <= 0) continue;
                k = rows.cover.small ? 1 : 4;
            } else {
                k = rows.HardClass(px);
                if (k == 0) continue;
            }
            if (mask) {
                const int32_t m = MaskAt(mask, ofsX, px);
                if (m <= 0) continue;
                alpha = ((alpha + 1) * m) >> 8;
            }
            uint32_t colour = p.color;
            if (textured) {
                if (p.texture32) colour = p.texture32->GetPixelWrap(px, py);
                if (p.texture8) {
                    const uint32_t v = 255u - p.texture8->GetPixelWrap(px, py);
                    colour = (colour & 0xFF000000u) | v << 16 | v << 8 | v;
                }
                if (p.texture1) colour = p.texture1->GetPixelWrap(px, py) ? 0xFF000000u : 0xFFFFFFFFu;
            }
            if (k != 4) {
                int32_t c = rows.cover.Coverage(px);
                if (!p.antiAlias) {
                    if (c < 128) continue;
                    c = 255;
                }
                alpha = c * alpha / 255;
            }
            if (p.dither) {
                if (GetNoisePixel(px, py) > alpha) continue;
                alpha = 255;
            }
            if (p.composite) {
                CompositeOnto32(row[px], colour, uint32_t(alpha));
            } else {
                BlendPixelNormal(row[px], colour, uint8_t(alpha));
            }
        }
        target->WriteRowSpan(row, first, py, last - first + 1);
    }
    return true;
}

bool StampRoundDab8(CImageTile8* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                    double r, const TDabParam8* param) {
    if (!target || !param) return false;
    const TDabParam8& p = *param;
    TDabRows rows;
    if (!rows.Setup(x, y, r, p, int32_t(target->width), int32_t(target->height))) return false;
    uint8_t* row = target->GetRowBuffer();
    const bool textured = HasTexture(p);
    // Whole pixels of a plain dab are all alike: they take the same write, run over the range.
    const bool plain = !rows.soft && !mask && !textured && !p.dither;
    for (int32_t py = rows.cover.top; py < rows.cover.bottom; ++py) {
        int32_t first, last;
        if (!rows.Row(py, &first, &last)) continue;
        if (mask && !ReadMaskRow(mask, ofsX, ofsY, py, first, last)) continue;
        target->ReadRowSpan(row, first, py, last - first + 1);
        int32_t wholeFirst = 0, wholeLast = -1;
        if (plain && !rows.cover.small && rows.cover.wholeFirst <= rows.cover.wholeLast) {
            wholeFirst = rows.cover.wholeFirst;
            wholeLast = rows.cover.wholeLast;
            const uint8_t a = p.opacity;
            uint8_t* s = row + wholeFirst;
            const int32_t n = wholeLast - wholeFirst + 1;
            if (p.maxMode) {
                for (int32_t i = 0; i < n; ++i) s[i] = s[i] < a ? a : s[i];
            } else {
                for (int32_t i = 0; i < n; ++i) Write8(s[i], p.value, a, p);
            }
        }
        for (int32_t px = first; px <= last; ++px) {
            if (px == wholeFirst && wholeFirst <= wholeLast) {
                px = wholeLast;
                continue;
            }
            uint8_t& o = row[px];
            if (p.maxMode && o == 255) continue;
            int32_t alpha = p.opacity;
            int32_t k;
            if (rows.soft) {
                alpha = rows.SoftAlpha(px, py);
                if (alpha <= 0) continue;
                k = rows.cover.small ? 1 : 4;
            } else {
                k = rows.HardClass(px);
                if (k == 0) continue;
            }
            uint32_t v = p.value;
            if (textured) {
                if (p.texture32) {
                    const uint32_t t = p.texture32->GetPixelWrap(px, py);
                    v = 255u - PixelLuminance(t);
                    const uint32_t tA = t >> 24;
                    if (tA != 255) v = Round255(v * tA);
                }
                if (p.texture8) v = p.texture8->GetPixelWrap(px, py);
                if (p.texture1) v = p.texture1->GetPixelWrap(px, py) ? 255u : 0u;
            }
            if (mask) {
                const int32_t m = MaskAt(mask, ofsX, px);
                if (m <= 0) continue;
                alpha = ((alpha + 1) * m) >> 8;
            }
            if (k != 4) {
                int32_t c = rows.cover.Coverage(px);
                if (!p.antiAlias) {
                    if (c < 128) continue;
                    c = 255;
                }
                alpha = c * alpha / 255;
            }
            if (p.dither) {
                if (GetNoisePixel(px, py) > alpha) continue;
                alpha = 255;
            }
            Write8(o, v, uint32_t(alpha), p);
        }
        target->WriteRowSpan(row, first, py, last - first + 1);
    }
    return true;
}

bool StampRoundDab1(CImageTile1* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                    double r, const TDabParam8* param) {
    if (!target || !param) return false;
    const TDabParam8& p = *param;
    TDabRows rows;
    if (!rows.Setup(x, y, r, p, int32_t(target->width), int32_t(target->height))) return false;
    uint8_t* row = target->GetRowBuffer();
    const bool textured = HasTexture(p);
    for (int32_t py = rows.cover.top; py < rows.cover.bottom; ++py) {
        int32_t first, last;
        if (!rows.Row(py, &first, &last)) continue;
        if (mask && !ReadMaskRow(mask, ofsX, ofsY, py, first, last)) continue;
        target->ReadRowSpan(row, first, py, last - first + 1);
        for (int32_t px = first; px <= last; ++px) {
            int32_t alpha = p.opacity;
            if (mask && MaskAt(mask, ofsX, px) < 128) continue;
            int32_t k;
            if (rows.soft) {
                alpha = rows.SoftAlpha(px, py);
                if (alpha <= 0) continue;
                k = 4;
            } else {
                k = rows.HardClass(px);
                if (k == 0) continue;
            }
            if (p.dither && GetNoisePixel(px, py) > alpha) continue;
            uint32_t b = p.value & 1u;
            if (textured) {
                if (p.texture32) {
                    const uint32_t t = p.texture32->GetPixelWrap(px, py);
                    uint32_t l = 255u - PixelLuminance(t);
                    const uint32_t tA = t >> 24;
                    if (tA != 255) l = tA * l / 255u;
                    b = l >= 128 ? 1u : 0u;
                }
                if (p.texture8) b = p.texture8->GetPixelWrap(px, py) >= 128 ? 1u : 0u;
                if (p.texture1) b = p.texture1->GetPixelWrap(px, py) & 1u;
            }
            if (k != 4 && rows.cover.Coverage(px) < 128) continue;
            const uint8_t bit = uint8_t(1u << (px & 7));
            uint8_t& byte = row[px >> 3];
            byte = uint8_t(b ? (byte | bit) : (byte & ~bit));
        }
        target->WriteRowSpan(row, first, py, last - first + 1);
    }
    return true;
}

bool StampRoundDab1Fast(CImageTile1* target, CImageTile8* mask, int32_t ofsX, int32_t ofsY, double x, double y,
                        double r, const TDabParam8* param) {
    if (!target || !param) return false;
    CRoundDabCoverage cover;
    if (!cover.Setup(x, y, r, TParam3(), int32_t(target->width), int32_t(target->height))) return false;
    const int32_t width = int32_t(target->width);
    const uint8_t value = param->value & 1u;
    TFillInfo8 fill;
    fill.mode = 3;
    fill.value = value;
    uint8_t* row = target->GetRowBuffer();
    for (int32_t py = cover.top; py < cover.bottom; ++py) {
        const double t = py - y;
        const double w2 = r * r - t * t;
        if (w2 <= 0.0) continue;
        const double half = std::sqrt(w2);
        double xl = x - half;
        double xr = x + half;
        if (xr < 0.0 || xl >= width) continue;
        if (xl < 0.0) xl = 0.0;
        if (xr >= width) xr = width;
        const int32_t left = TruncToInt32(xl);
        if (mask) {
            const int32_t maskLeft = TruncToInt32(ofsX + xl);
            for (int32_t px = left; px <= xr; ++px) {
                if (mask->GetPixel(maskLeft + (px - left), py + ofsY) >= 128) target->SetPixel(px, py, value);
            }
            continue;
        }
        const int32_t right = std::min(TruncToInt32(xr), width - 1);
        if (right < left) continue;
        target->ReadRowSpan(row, left, py, right - left + 1);
        FillSpan1(fill, row, left, right - left + 1);
        target->WriteRowSpan(row, left, py, right - left + 1);
    }
    return true;
}

}  // namespace tavu
