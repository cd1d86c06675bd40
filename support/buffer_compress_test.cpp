/*
 * Checks the zlib packing functions by round trips into destinations of exactly the right size, by
 * streams and sizes that must be refused, and by exchanging streams with Python's zlib in both
 * directions. Text supplies data that shrinks, Noise data that does not, and Pack wraps
 * DeflateBuffer with enough room for either. The refusal cases also look at the reported length,
 * which must be 0 after a failure.
 */
#include "support/buffer_compress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "image/random.h"
#include "platform/test_tools.h"

using namespace tavu;

namespace {

std::vector<uint8_t> Text(size_t n) {
    std::vector<uint8_t> v(n);
    // The 20-character phrase repeats, but its letters shift by 0, 1 or 2 with each run of 997
    // bytes, so long inputs are not one plain repetition.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t("the quick brown fox "[i % 20] + (i / 997) % 3);
    return v;
}

std::vector<uint8_t> Noise(size_t n) {
    // A fixed seed gives the same bytes on each call, so a failure can be repeated.
    SeedRandom(1234);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(DrawRandom());
    return v;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& src) {
    // Leaves room for data that grows: 3000 bytes of noise get 3000 + 30 + 64 = 3094.
    std::vector<uint8_t> out(src.size() + src.size() / 100 + 64);
    int64_t n = -1;
    EXPECT_TRUE(DeflateBuffer(src.data(), int64_t(src.size()), out.data(), &n, int64_t(out.size())));
    out.resize(size_t(n));
    return out;
}

const char* kPythonInflate =
    "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.decompress(sys.stdin.buffer.read()))\"";
const char* kPythonDeflate =
    "python3 -c \"import sys,zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read()))\"";

}  // namespace

TEST(BufferCompress, RoundTripIntoExactSizeAndEmptyInput) {
    for (size_t n : {size_t(0), size_t(1), size_t(5000), size_t(300000)}) {
        const std::vector<uint8_t> src = Text(n);
        const std::vector<uint8_t> packed = Pack(src);
        // Even empty input yields a stream, which starts with zlib's 2-byte header.
        ASSERT_GE(packed.size(), 2u);
        // The extra byte keeps data() a real pointer when n is 0; the capacity passed below is
        // still n.
        std::vector<uint8_t> back(n + 1, 0xAA);
        int64_t got = -1;
        EXPECT_TRUE(InflateBuffer(packed.data(), int64_t(packed.size()), back.data(), &got, int64_t(n)));
        EXPECT_EQ(got, int64_t(n));
        back.resize(n);
        EXPECT_EQ(back, src);
    }
}

TEST(BufferCompress, RefusesShortDestinationsAndForeignOrDamagedStreams) {
    const std::vector<uint8_t> src = Text(5000);
    const std::vector<uint8_t> packed = Pack(src);
    std::vector<uint8_t> dst(6000);
    int64_t n = 77;

    // One byte too small for the unpacked data.
    EXPECT_FALSE(InflateBuffer(packed.data(), int64_t(packed.size()), dst.data(), &n, 4999));
    // n held 77 before the call, so the 0 must have been written by the function itself.
    EXPECT_EQ(n, 0);
    // Truncated stream, and a stream whose checksum no longer matches.
    n = 77;
    // The missing byte belongs to the checksum: all the data can be unpacked, yet the stream never
    // reaches its end.
    EXPECT_FALSE(InflateBuffer(packed.data(), int64_t(packed.size()) - 1, dst.data(), &n, 6000));
    EXPECT_EQ(n, 0);
    std::vector<uint8_t> bad = packed;
    // The last byte is part of the Adler-32 trailer, so the packed data stays intact and only the
    // checksum comparison can fail.
    bad[bad.size() - 1] ^= 1;
    EXPECT_FALSE(InflateBuffer(bad.data(), int64_t(bad.size()), dst.data(), &n, 6000));
    EXPECT_FALSE(InflateBuffer(packed.data(), 0, dst.data(), &n, 6000));

    // gzip and raw deflate data carry no zlib header.
    for (int bits : {31, -15}) {
        // In zlib's window-bits argument, 31 is 15 + 16 and asks for a gzip wrapper, while a
        // negative value asks for raw deflate data.
        z_stream z{};
        ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
        std::vector<uint8_t> other(6000);
        z.next_in = const_cast<Bytef*>(src.data());
        z.avail_in = uInt(src.size());
        z.next_out = other.data();
        z.avail_out = uInt(other.size());
        // One call with Z_FINISH is enough because the 6000 bytes of output hold the whole packed
        // stream.
        ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        const int64_t size = int64_t(z.total_out);
        deflateEnd(&z);
        n = 77;
        EXPECT_FALSE(InflateBuffer(other.data(), size, dst.data(), &n, 6000)) << bits;
        EXPECT_EQ(n, 0);
    }

    // Bytes after the end of the stream are ignored.
    std::vector<uint8_t> tail = packed;
    tail.insert(tail.end(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(InflateBuffer(tail.data(), int64_t(tail.size()), dst.data(), &n, 6000));
    EXPECT_EQ(n, 5000);

    // Data that does not shrink does not fit a destination the size of the source.
    const std::vector<uint8_t> noise = Noise(4096);
    // Even stored unpacked, the 4096 bytes need a header, block framing and a checksum on top, so
    // the output runs out before the stream ends.
    std::vector<uint8_t> small(noise.size());
    n = 77;
    EXPECT_FALSE(DeflateBuffer(noise.data(), int64_t(noise.size()), small.data(), &n, int64_t(small.size())));
    EXPECT_EQ(n, 0);
}

TEST(BufferCompress, StreamsAgreeWithPythonZlib) {
    if (!testtools::CommandWorks("python3 -c 'import zlib'"))
        GTEST_SKIP() << "python3 with zlib is not installed";
    // The empty vector covers the case where source and destination may both be null pointers with
    // a length of 0.
    for (const std::vector<uint8_t>& src : {Text(70000), Noise(3000), std::vector<uint8_t>{}}) {
        std::vector<uint8_t> unpacked;
        ASSERT_TRUE(testtools::RunFilter(kPythonInflate, Pack(src), &unpacked));
        EXPECT_EQ(unpacked, src);

        std::vector<uint8_t> packed;
        ASSERT_TRUE(testtools::RunFilter(kPythonDeflate, src, &packed));
        // The destination has no spare byte, so a stream from another zlib build must also end
        // exactly at the capacity.
        std::vector<uint8_t> back(src.size());
        int64_t n = -1;
        EXPECT_TRUE(
            InflateBuffer(packed.data(), int64_t(packed.size()), back.data(), &n, int64_t(back.size())));
        EXPECT_EQ(n, int64_t(src.size()));
        EXPECT_EQ(back, src);
    }
}
