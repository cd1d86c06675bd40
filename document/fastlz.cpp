#include "document/fastlz.h"

#include <bit>
#include <cstring>

namespace tavu {

namespace {

// Compressor constants of the format.
constexpr int kHashBits = 13;
constexpr int kHashSize = 1 << kHashBits;
constexpr int kMaxLiteralRun = 32;
// Level 1 reaches 8192 bytes back; level 2's near form reaches 8191 and its far form up to
// 65535 + 8191 - 1 positions further.
constexpr int64_t kLevel1Distance = 8192;
constexpr int64_t kLevel2NearDistance = 8191;
constexpr int64_t kLevel2FarDistance = 65535 + kLevel2NearDistance - 1;
// The longest match one level-1 instruction can hold, minus the bias of 2.
constexpr int64_t kLevel1MaxBiasedLength = 264 - 2;
// The last bytes are never searched; they end the block as literals.
constexpr int64_t kInputTail = 12;

inline uint32_t ReadU16(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

inline uint32_t Hash(const uint8_t* p) {
    uint32_t v = ReadU16(p);
    v ^= ReadU16(p + 1) ^ (v >> (16 - kHashBits));
    return v & (kHashSize - 1);
}

inline uint64_t ReadU64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The first position from q on (below bound) where the input stops agreeing with the reference:
// the bytes from r on, or with run set the one byte at r repeated. Eight bytes are compared at a
// time while they fit.
inline int64_t ExtendMatch(const uint8_t* in, int64_t q, int64_t r, bool run, int64_t bound) {
    const uint64_t repeated = uint64_t(in[r]) * 0x0101010101010101ull;
    while (q + 8 <= bound) {
        const uint64_t diff = ReadU64(in + q) ^ (run ? repeated : ReadU64(in + r));
        if (diff != 0) return q + std::countr_zero(diff) / 8;
        q += 8;
        if (!run) r += 8;
    }
    while (q < bound && in[q] == in[r]) {
        ++q;
        if (!run) ++r;
    }
    return q;
}

template <int Level>
int32_t Compress(const uint8_t* in, int32_t length, uint8_t* out) {
    if (length <= 0) return 0;
    if (length < 4) {
        out[0] = uint8_t(length - 1);
        std::memcpy(out + 1, in, size_t(length));
        return length + 1;
    }

    // Positions of the input, by the hash of the three bytes found there; all start at 0.
    int32_t table[kHashSize] = {};
    const int64_t end = length;
    const int64_t limit = end - kInputTail;
    const int64_t bound = end - 2;
    constexpr int64_t maxDistance = Level == 1 ? kLevel1Distance : kLevel2FarDistance;

    int64_t op = 0;
    // The open literal run: its control byte is a placeholder until the run is closed.
    int64_t run = 2;
    out[op++] = kMaxLiteralRun - 1;
    out[op++] = in[0];
    out[op++] = in[1];
    int64_t ip = 2;

    while (ip < limit) {
        const int64_t anchor = ip;
        int64_t ref = 0;
        int64_t distance = 0;
        int64_t matched = 0;
        if (Level == 2 && in[ip] == in[ip - 1] && in[ip - 1] == in[ip + 1] && in[ip] == in[ip + 2]) {
            // The bytes repeat the one before them: a run at distance 1.
            distance = 1;
            ref = anchor - 1;
            matched = 3;
        } else {
            const uint32_t h = Hash(in + ip);
            ref = table[h];
            table[h] = int32_t(anchor);
            distance = anchor - ref;
            bool match = distance != 0 && distance < maxDistance && in[ref] == in[ip] &&
                         in[ref + 1] == in[ip + 1] && in[ref + 2] == in[ip + 2];
            matched = 3;
            if (match && Level == 2 && distance >= kLevel2NearDistance) {
                // A far match must pay for its two extra distance bytes.
                match = in[ref + 3] == in[ip + 3] && in[ref + 4] == in[ip + 4];
                matched = 5;
            }
            if (!match) {
                out[op++] = in[anchor];
                ip = anchor + 1;
                if (++run == kMaxLiteralRun) {
                    run = 0;
                    out[op++] = kMaxLiteralRun - 1;
                }
                continue;
            }
        }

        // Extend the match, never past the input end - 2.
        const int64_t biased = distance - 1;
        const int64_t q = ExtendMatch(in, anchor + matched,
                                      biased == 0 ? anchor + matched - 1 : ref + matched, biased == 0, bound);
        const int64_t m = q - anchor;

        // Close the literal run, or take its unused placeholder back.
        if (run)
            out[op - run - 1] = uint8_t(run - 1);
        else
            --op;
        run = 0;

        int64_t len = m - 2;
        if (Level == 1) {
            while (len > kLevel1MaxBiasedLength) {
                out[op++] = uint8_t((7 << 5) + (biased >> 8));
                out[op++] = uint8_t(kLevel1MaxBiasedLength - 9);
                out[op++] = uint8_t(biased & 255);
                len -= kLevel1MaxBiasedLength;
            }
            if (len < 7) {
                out[op++] = uint8_t((len << 5) + (biased >> 8));
                out[op++] = uint8_t(biased & 255);
            } else {
                out[op++] = uint8_t((7 << 5) + (biased >> 8));
                out[op++] = uint8_t(len - 7);
                out[op++] = uint8_t(biased & 255);
            }
        } else {
            const bool near = biased < kLevel2NearDistance;
            const int64_t far = biased - kLevel2NearDistance;
            const uint8_t hi = near ? uint8_t(biased >> 8) : uint8_t(31);
            if (len < 7) {
                out[op++] = uint8_t((len << 5) + hi);
            } else {
                out[op++] = uint8_t((7 << 5) + hi);
                for (len -= 7; len >= 255; len -= 255) out[op++] = 255;
                out[op++] = uint8_t(len);
            }
            if (near) {
                out[op++] = uint8_t(biased & 255);
            } else {
                out[op++] = 255;
                out[op++] = uint8_t(far >> 8);
                out[op++] = uint8_t(far & 255);
            }
        }

        // The two positions before the match end become searchable.
        const int64_t p = anchor + m - 2;
        table[Hash(in + p)] = int32_t(p);
        table[Hash(in + p + 1)] = int32_t(p + 1);
        ip = anchor + m;
        out[op++] = kMaxLiteralRun - 1;
    }

    while (ip < end) {
        out[op++] = in[ip++];
        if (++run == kMaxLiteralRun) {
            run = 0;
            out[op++] = kMaxLiteralRun - 1;
        }
    }
    if (run)
        out[op - run - 1] = uint8_t(run - 1);
    else
        --op;

    if (Level == 2) out[0] |= 1 << 5;
    return int32_t(op);
}

template <int Level>
int32_t Decompress(const uint8_t* in, int32_t length, uint8_t* out, int32_t limit) {
    if (length <= 0 || limit < 0) return 0;
    const int64_t inEnd = length;
    const int64_t outEnd = limit;
    int64_t ip = 0;
    int64_t op = 0;
    uint32_t control = in[ip++] & 31;
    for (;;) {
        if (control < 32) {
            const int64_t n = int64_t(control) + 1;
            if (op + n > outEnd || ip + n > inEnd) return 0;
            // A whole run's worth when both buffers have the room: one fixed-size copy.
            if (op + kMaxLiteralRun <= outEnd && ip + kMaxLiteralRun <= inEnd)
                std::memcpy(out + op, in + ip, kMaxLiteralRun);
            else
                std::memcpy(out + op, in + ip, size_t(n));
            op += n;
            ip += n;
        } else {
            const uint32_t t = control >> 5;
            const int64_t hi = control & 31;
            int64_t count = int64_t(t) + 2;
            if (t == 7) {
                if (Level == 1) {
                    if (ip >= inEnd) return 0;
                    count = 9 + in[ip++];
                } else {
                    count = 9;
                    uint8_t extra = 255;
                    while (extra == 255) {
                        if (ip >= inEnd) return 0;
                        extra = in[ip++];
                        count += extra;
                        // No block longer than the output can be valid; stop before the sum grows
                        // without bound on a long run of 255 bytes.
                        if (count > outEnd) return 0;
                    }
                }
            }
            if (ip >= inEnd) return 0;
            const int64_t d = in[ip++];
            int64_t distance = hi * 256 + d + 1;
            if (Level == 2 && hi == 31 && d == 255) {
                if (ip + 2 > inEnd) return 0;
                distance = ((int64_t(in[ip]) << 8) | in[ip + 1]) + kLevel2NearDistance + 1;
                ip += 2;
            }
            if (op + count > outEnd || distance > op) return 0;
            uint8_t* dst = out + op;
            const uint8_t* src = dst - distance;
            op += count;
            if (distance >= 8 && op + 8 <= outEnd) {
                // Eight bytes at a time: a chunk never overlaps itself, and the up to 7 bytes
                // written past the match stay inside the output limit (later instructions write
                // them again).
                for (int64_t i = 0; i < count; i += 8) std::memcpy(dst + i, src + i, 8);
            } else if (distance >= count) {
                std::memcpy(dst, src, size_t(count));
            } else if (distance == 1) {
                std::memset(dst, src[0], size_t(count));
            } else {
                // An overlapping copy repeats the last `distance` bytes. Each pass copies a whole
                // number of periods from just behind the write position, so it never overlaps
                // itself, and doubles what lies behind for the next pass.
                int64_t step = distance;
                while (count > 0) {
                    const int64_t n = count < step ? count : step;
                    std::memcpy(dst, dst - step, size_t(n));
                    dst += n;
                    count -= n;
                    step *= 2;
                }
            }
        }
        if (ip >= inEnd) break;
        control = in[ip++];
    }
    return int32_t(op);
}

}  // namespace

int32_t FastLzCompress1(const void* input, int32_t length, void* output) {
    return Compress<1>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output));
}

int32_t FastLzCompress2(const void* input, int32_t length, void* output) {
    return Compress<2>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output));
}

int32_t FastLzCompressLevel(int32_t level, const void* input, int32_t length, void* output) {
    if (level == 1) return FastLzCompress1(input, length, output);
    if (level == 2) return FastLzCompress2(input, length, output);
    return 0;
}

int32_t FastLzCompress(const void* input, int32_t length, void* output) {
    return length < 65536 ? FastLzCompress1(input, length, output) : FastLzCompress2(input, length, output);
}

int32_t FastLzDecompress1(const void* input, int32_t length, void* output, int32_t limit) {
    return Decompress<1>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output), limit);
}

int32_t FastLzDecompress2(const void* input, int32_t length, void* output, int32_t limit) {
    return Decompress<2>(static_cast<const uint8_t*>(input), length, static_cast<uint8_t*>(output), limit);
}

int32_t FastLzDecompress(const void* input, int32_t length, void* output, int32_t limit) {
    if (length <= 0) return 0;
    const int level = (*static_cast<const uint8_t*>(input) >> 5) + 1;
    if (level == 1) return FastLzDecompress1(input, length, output, limit);
    if (level == 2) return FastLzDecompress2(input, length, output, limit);
    return 0;
}

}  // namespace tavu
