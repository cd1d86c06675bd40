#include "support/parallel_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "image/parallel_for.h"
#include "image/random.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "support/buffer_compress.h"

// The test files of a folder are compiled together: this one's names keep to a namespace of its own.
namespace tavu::parallel_deflate_test {
namespace {

constexpr int64_t kBlock = CParallelDeflate::kBlockBytes;

struct TPoolThreads {
    explicit TPoolThreads(int32_t count) { SetWorkerThreadCount(count); }
    ~TPoolThreads() { SetWorkerThreadCount(1); }
};

// Bytes that compress well but not to nothing, with matches that reach back across block cuts.
std::vector<uint8_t> Lines(int64_t n) {
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[size_t(i)] = uint8_t("ink on paper, a line at a time. "[i % 32] + (i / 4099) % 5);
    return v;
}

std::vector<uint8_t> Noise(int64_t n) {
    SeedRandom(77);
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (auto& b : v) b = uint8_t(DrawRandom() >> 3);
    return v;
}

// The stream of `data` written in pieces of growing, uneven sizes.
std::vector<uint8_t> Stream(const std::vector<uint8_t>& data, int32_t threads, int level = -1) {
    std::vector<uint8_t> out;
    CParallelDeflate deflate(
        [&](const uint8_t* p, int64_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        },
        threads, level);
    int64_t at = 0;
    for (int64_t piece = 1; at < int64_t(data.size()); piece = piece * 3 + 7) {
        const int64_t n = std::min<int64_t>(piece, int64_t(data.size()) - at);
        EXPECT_TRUE(deflate.Write(data.data() + at, n));
        at += n;
    }
    EXPECT_TRUE(deflate.Finish());
    EXPECT_EQ(deflate.BytesIn(), int64_t(data.size()));
    EXPECT_EQ(deflate.BytesOut(), int64_t(out.size()));
    return out;
}

std::vector<uint8_t> Inflated(const std::vector<uint8_t>& packed, size_t expected) {
    std::vector<uint8_t> back(expected + 1);
    int64_t n = -1;
    if (!InflateBuffer(packed.data(), int64_t(packed.size()), back.data(), &n, int64_t(back.size()))) return {1, 2, 3};
    back.resize(size_t(n));
    return back;
}

const char* kPythonInflate =
    "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))\"";

// Every length around the cuts (a block, a window of blocks), every thread count: one zlib stream
// that inflates to the bytes written, with its checksum; with one thread, byte for byte what zlib
// makes of the whole in one call.
TEST(ParallelDeflate, OneStreamThatInflatesToTheBytesAtEveryCut) {
    TPoolThreads pool(8);
    for (const int32_t threads : {1, 2, 3, 8}) {
        const int64_t window = kBlock * threads * CParallelDeflate::kBlocksPerThread;
        for (const int64_t n : {int64_t(0), int64_t(1), kBlock - 1, kBlock, kBlock + 1, window, window + 1,
                                3 * window + kBlock / 2}) {
            for (const bool noise : {false, true}) {
                const std::vector<uint8_t> data = noise ? Noise(n) : Lines(n);
                const std::vector<uint8_t> packed = Stream(data, threads);
                ASSERT_EQ(Inflated(packed, data.size()), data) << threads << " threads, " << n << (noise ? " noise" : "");
                if (threads == 1) {
                    std::vector<uint8_t> whole(compressBound(uLong(n)));
                    uLongf length = uLongf(whole.size());
                    ASSERT_EQ(compress2(whole.data(), &length, data.data(), uLong(n), Z_DEFAULT_COMPRESSION), Z_OK);
                    whole.resize(length);
                    EXPECT_EQ(packed, whole) << n;
                }
            }
        }
    }
}

// The blocks are primed with what comes before them: text that repeats across the cuts packs about
// as well as in one stream, and the zlib header names the level as zlib itself does.
TEST(ParallelDeflate, BlocksReachBackAcrossTheirCutsAndHeadersNameTheLevel) {
    TPoolThreads pool(4);
    const std::vector<uint8_t> data = Lines(40 * kBlock);
    const size_t single = Stream(data, 1).size();
    const size_t split = Stream(data, 4).size();
    EXPECT_LT(split, single + single / 20 + 40 * 64) << single;
    for (const int level : {0, 1, 5, 6, 9}) {
        const std::vector<uint8_t> packed = Stream(Lines(3 * kBlock), 4, level);
        std::vector<uint8_t> zlib(compressBound(10));
        uLongf length = uLongf(zlib.size());
        ASSERT_EQ(compress2(zlib.data(), &length, data.data(), 10, level), Z_OK);
        EXPECT_EQ(packed[0], zlib[0]) << level;
        EXPECT_EQ(packed[1], zlib[1]) << level;
        EXPECT_EQ(Inflated(packed, 3 * kBlock), Lines(3 * kBlock)) << level;
    }
}

// Another program reads what several threads made.
TEST(ParallelDeflate, PythonsZlibReadsTheStream) {
    if (!testtools::CommandWorks("python3 -c 'import zlib'")) GTEST_SKIP() << "no python3";
    TPoolThreads pool(3);
    const std::vector<uint8_t> data = Lines(5 * kBlock + 333);
    std::vector<uint8_t> back;
    ASSERT_TRUE(testtools::RunFilter(kPythonInflate, Stream(data, 3), &back));
    EXPECT_EQ(back, data);
}

// A sink that refuses stops the stream: nothing more reaches it, and Write and Finish say so.
TEST(ParallelDeflate, ASinkThatRefusesEndsTheStream) {
    TPoolThreads pool(4);
    const std::vector<uint8_t> data = Noise(20 * kBlock);
    for (const int32_t threads : {1, 4}) {
        int calls = 0;
        int64_t taken = 0;
        CParallelDeflate deflate(
            [&](const uint8_t*, int64_t n) {
                taken += n;
                return ++calls < 3;
            },
            threads);
        bool written = true;
        for (int64_t at = 0; at < int64_t(data.size()); at += kBlock / 2)
            written = deflate.Write(data.data() + at, kBlock / 2) && written;
        EXPECT_FALSE(written) << threads;
        EXPECT_FALSE(deflate.Finish()) << threads;
        EXPECT_EQ(calls, 3) << threads;
        EXPECT_LT(taken, int64_t(data.size())) << threads;
    }
}

// What a stream holds stays within its weighing at every thread count, however long the stream:
// a window of blocks, never the data; and memory running out in a worker reaches the caller.
TEST(ParallelDeflate, HoldsAWindowOfBlocksWithinItsWeighing) {
    TPoolThreads pool(8);
    const std::vector<uint8_t> data = Noise(64 * kBlock);
    for (const int32_t threads : {1, 2, 8}) {
        platform::test::ResetPeakAllocated();
        const int64_t base = platform::test::AllocatedBytes();
        int64_t packed = 0;
        {
            CParallelDeflate deflate([&](const uint8_t*, int64_t n) { return (packed += n) > 0; }, threads);
            for (int64_t at = 0; at < int64_t(data.size()); at += 10000)
                deflate.Write(data.data() + at, std::min<int64_t>(10000, int64_t(data.size()) - at));
            EXPECT_TRUE(deflate.Finish());
        }
        const int64_t held = platform::test::PeakAllocatedBytes() - base;
        EXPECT_LE(held, CParallelDeflate::WorkingBytes(threads)) << threads;
        // The weighing is what the stream comes to, not a bound far above it.
        EXPECT_GE(held, CParallelDeflate::WorkingBytes(threads) * 3 / 4) << threads;
    }
    platform::test::LimitAllocations(3 * kBlock);
    CParallelDeflate deflate([](const uint8_t*, int64_t) { return true; }, 8);
    EXPECT_THROW(
        {
            for (int64_t at = 0; at < int64_t(data.size()); at += kBlock) deflate.Write(data.data() + at, kBlock);
            deflate.Finish();
        },
        std::bad_alloc);
    platform::test::LimitAllocations(0);
    EXPECT_FALSE(deflate.Write(data.data(), 1));
    EXPECT_FALSE(deflate.Finish());
}

// Pieces come out in order, each the zlib stream DeflateBuffer makes of it, at every thread count
// and across batches; a refusing taker or a piece larger than declared stops the run there.
TEST(ParallelDeflate, PiecesComeOutInOrderAsDeflateBufferMakesThem) {
    TPoolThreads pool(8);
    constexpr int64_t kPiece = 65536;
    const std::vector<uint8_t> noise = Noise(kPiece), lines = Lines(kPiece);
    std::vector<std::vector<uint8_t>> expected(2);
    for (int k = 0; k < 2; ++k) {
        expected[size_t(k)].resize(size_t(compressBound(kPiece)));
        int64_t n = 0;
        ASSERT_TRUE(DeflateBuffer((k ? noise : lines).data(), kPiece, expected[size_t(k)].data(), &n,
                                  int64_t(expected[size_t(k)].size())));
        expected[size_t(k)].resize(size_t(n));
    }
    auto piece = [&](int32_t i) { return TDeflatePiece{(i % 3 == 1 ? noise : lines).data(), kPiece}; };
    for (const int32_t threads : {1, 2, 8}) {
        for (const int32_t count : {0, 1, 2 * 8 * kDeflatePiecesPerThread + 5}) {
            int32_t next = 0;
            EXPECT_TRUE(DeflatePiecesInOrder(count, kPiece, threads, piece, [&](int32_t i, const uint8_t* p, int64_t n) {
                EXPECT_EQ(i, next++);
                EXPECT_EQ(std::vector<uint8_t>(p, p + n), expected[size_t(i % 3 == 1)]) << i;
                return true;
            }));
            EXPECT_EQ(next, count) << threads;
        }
        int32_t taken = 0;
        EXPECT_FALSE(DeflatePiecesInOrder(100, kPiece, threads, piece, [&](int32_t i, const uint8_t*, int64_t) {
            ++taken;
            return i < 20;
        }));
        EXPECT_EQ(taken, 21) << threads;
        taken = 0;
        EXPECT_FALSE(DeflatePiecesInOrder(
            50, kPiece, threads, [&](int32_t i) { return TDeflatePiece{lines.data(), i == 30 ? kPiece + 1 : kPiece}; },
            [&](int32_t, const uint8_t*, int64_t) { return ++taken > 0; }));
        EXPECT_EQ(taken, 30) << threads;
    }
}

}  // namespace
}  // namespace tavu::parallel_deflate_test
