#include "image/bit_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using tavu::CBitStream;

TEST(BitStream, ReserveGrowsByWholeSteps) {
    CBitStream s(1024);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_TRUE(s.Reserve(1));
    EXPECT_EQ(s.GetCapacity(), 1024);
    EXPECT_TRUE(s.Reserve(1024));  // fits exactly
    EXPECT_EQ(s.GetCapacity(), 1024);
    EXPECT_TRUE(s.Reserve(3000));
    EXPECT_EQ(s.GetCapacity(), 4096);
    s.Clear();
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    // A nonsensical step still gives room for what is asked.
    CBitStream z(0);
    EXPECT_TRUE(z.WriteInt32(5));
    EXPECT_GE(z.GetCapacity(), 4);
}

TEST(BitStream, ResetForgetsTheBytesButKeepsTheBufferZeroed) {
    CBitStream s(64);
    ASSERT_TRUE(s.WriteInt32(-1));
    ASSERT_TRUE(s.WriteBitsValue(5, 3));
    const uint8_t* buffer = s.GetBuffer();
    s.Reset();
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetCapacity(), 64);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetBytePos(), 0);
    EXPECT_EQ(s.GetBitPos(), 0);
    EXPECT_EQ(s.ReadInt32(), 0);  // nothing to read
    for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0) << i;
    ASSERT_TRUE(s.WriteBitsValue(1, 1));
    EXPECT_EQ(buffer[0], 1);
}

TEST(BitStream, ByteWritesRoundTripLittleEndianWithZeroPadding) {
    CBitStream s(16);
    EXPECT_TRUE(s.AlignTo4(false));  // empty stream: nothing written
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_TRUE(s.WriteInt32(258));
    EXPECT_TRUE(s.WriteBytes("abcde", 5));  // crosses a growth step boundary later
    EXPECT_EQ(s.GetBytePos(), 9);
    EXPECT_TRUE(s.AlignTo4(false));
    EXPECT_EQ(s.GetBytePos(), 12);
    EXPECT_TRUE(s.AlignTo4(false));  // already aligned
    EXPECT_EQ(s.GetBytePos(), 12);
    std::vector<uint8_t> big(40);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    EXPECT_TRUE(s.WriteBytes(big.data(), int64_t(big.size())));
    EXPECT_TRUE(s.WriteBytes(nullptr, 0));
    EXPECT_EQ(s.GetLength(), 52);
    const uint8_t head[] = {0x02, 0x01, 0x00, 0x00, 'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    EXPECT_EQ(std::memcmp(s.GetBuffer(), head, sizeof head), 0);

    s.Rewind();
    EXPECT_EQ(s.ReadInt32(), 258);
    char text[5];
    EXPECT_TRUE(s.ReadBytes(text, 5));
    EXPECT_EQ(std::memcmp(text, "abcde", 5), 0);
    EXPECT_TRUE(s.SkipToAlign(4));
    EXPECT_EQ(s.GetBytePos(), 12);
    std::vector<uint8_t> back(40);
    EXPECT_TRUE(s.ReadBytes(back.data(), 40));
    EXPECT_EQ(back, big);
}

// The capacity runs far past the bytes written; reading past them must fail, not hand back
// whatever the growth step left there.
TEST(BitStream, ReadsStopAtTheBytesWrittenNotAtTheCapacity) {
    CBitStream s(1024);
    EXPECT_TRUE(s.WriteInt32(7));
    EXPECT_TRUE(s.WriteBytes("xy", 2));
    EXPECT_EQ(s.GetCapacity(), 1024);
    s.Rewind();
    EXPECT_EQ(s.ReadInt32(), 7);
    uint8_t b[4] = {9, 9, 9, 9};
    EXPECT_FALSE(s.ReadBytes(b, 3));  // only 2 were written
    EXPECT_EQ(s.GetBytePos(), 4);     // a failed read moves nothing
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.GetBytePos(), 4);
    EXPECT_FALSE(s.ReadBits(b, 17));
    EXPECT_TRUE(s.ReadBits(b, 16));
    EXPECT_FALSE(s.ReadBits(b, 1));
    EXPECT_FALSE(s.ReadBytes(b, 0));

    CBitStream empty(64);
    EXPECT_EQ(empty.ReadInt32(), 0);
    EXPECT_FALSE(empty.ReadBytes(b, 1));
    EXPECT_FALSE(empty.ReadBits(b, 1));
}

TEST(BitStream, BitsAreTakenLeastSignificantFirst) {
    struct Case {
        bool fill;
        uint8_t expected;
    };
    for (const Case c : {Case{false, 0x05}, Case{true, 0xFD}}) {
        CBitStream s(8);
        EXPECT_TRUE(s.WriteBitsValue(0b101, 3));
        EXPECT_EQ(s.GetBitPos(), 3);
        EXPECT_TRUE(s.AlignToByte(c.fill));
        EXPECT_EQ(s.GetBytePos(), 1);
        EXPECT_EQ(s.GetBitPos(), 0);
        EXPECT_EQ(s.GetBuffer()[0], c.expected);
    }

    // An integer written at a bit position is its 32 bits; reading at the same position gives it back,
    // and the bytes around it keep their earlier bits.
    CBitStream s(8);
    EXPECT_TRUE(s.WriteBitsValue(1, 1));
    EXPECT_TRUE(s.WriteInt32(int32_t(0x89ABCDEF)));
    const uint8_t fill[2] = {0xFF, 0x03};
    EXPECT_TRUE(s.WriteBits(fill, 10));
    EXPECT_EQ(s.GetBytePos(), 5);
    EXPECT_EQ(s.GetBitPos(), 3);
    EXPECT_TRUE(s.AlignTo4(false));  // completes byte 5, then pads bytes 6 and 7
    EXPECT_EQ(s.GetLength(), 8);
    EXPECT_EQ(s.GetBuffer()[0], uint8_t((0xEF << 1) | 1));
    s.Rewind();
    uint8_t one = 0xF0;
    EXPECT_TRUE(s.ReadBits(&one, 1));
    EXPECT_EQ(one, 0xF1);  // destination bits past the count are untouched
    EXPECT_EQ(uint32_t(s.ReadInt32()), 0x89ABCDEFu);
    uint8_t ten[2] = {0, 0};
    EXPECT_TRUE(s.ReadBits(ten, 10));
    EXPECT_EQ(ten[0], 0xFF);
    EXPECT_EQ(ten[1], 0x03);
    EXPECT_TRUE(s.SkipToAlign(4));
    EXPECT_EQ(s.GetBytePos(), 8);
    EXPECT_EQ(s.GetBitPos(), 0);

    // Bytes written at a bit position are their 8n bits.
    CBitStream t(8);
    t.WriteBitsValue(0, 4);
    EXPECT_TRUE(t.WriteBytes("\x12\x34", 2));
    t.Rewind();
    t.SkipBits(4);
    uint8_t two[2];
    EXPECT_TRUE(t.ReadBytes(two, 2));
    EXPECT_EQ(two[0], 0x12);
    EXPECT_EQ(two[1], 0x34);

    EXPECT_FALSE(t.WriteBits(two, 0));
    EXPECT_FALSE(t.WriteBitsValue(1, 0));
    EXPECT_FALSE(t.WriteBitsValue(1, 33));
}

TEST(BitStream, SkipsMoveTheCursorAndStopAtTheStart) {
    CBitStream s(16);
    EXPECT_TRUE(s.SkipBytes(4));
    EXPECT_EQ(s.GetBytePos(), 4);
    EXPECT_TRUE(s.SkipBytes(-10));
    EXPECT_EQ(s.GetBytePos(), 0);
    EXPECT_EQ(s.GetBitPos(), 0);

    EXPECT_TRUE(s.SkipBits(17));  // bytePos 2, bitPos 1
    EXPECT_EQ(s.GetBytePos(), 2);
    EXPECT_EQ(s.GetBitPos(), 1);
    EXPECT_TRUE(s.SkipBits(-3));
    EXPECT_EQ(s.GetBytePos(), 1);
    EXPECT_EQ(s.GetBitPos(), 6);
    EXPECT_TRUE(s.SkipBits(-100));
    EXPECT_EQ(s.GetBytePos(), 0);
    EXPECT_EQ(s.GetBitPos(), 0);

    // A skip forward while writing grows the stream but writes nothing; the written length follows
    // only what was written.
    EXPECT_TRUE(s.SkipBytes(100));
    EXPECT_GE(s.GetCapacity(), 100);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_TRUE(s.WriteInt32(1));
    EXPECT_EQ(s.GetLength(), 104);
}
