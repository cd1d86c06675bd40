#include "formats/images/psd_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/images/psd_input.h"
#include "formats/images/psd_test_util.h"
#include "image/random.h"

namespace tavu {
namespace {

using psd_test::Bytes;

Bytes Encode(const Bytes& row) {
    Bytes out(size_t(PackBitsBound(int64_t(row.size()))));
    out.resize(size_t(PackBitsEncode(row.data(), int32_t(row.size()), out.data())));
    return out;
}

Bytes EncodeRun(int32_t n, uint8_t v) {
    Bytes out(size_t(n) * 2 + 2);
    out.resize(size_t(PackBitsEncodeRun(n, v, out.data())));
    return out;
}

TEST(PsdPackBits, EncodersGiveTheExactPackets) {
    const struct {
        const char* what;
        Bytes row;
        Bytes packets;
    } cases[] = {
        {"300 equal bytes: runs of 125, 125, 50", Bytes(300, 9), {0x84, 9, 0x84, 9, 0xCF, 9}},
        {"one byte is a literal of one", {7}, {0x00, 7}},
        {"a literal keeps the byte its successor repeats", {1, 2, 3, 3, 4}, {0x02, 1, 2, 3, 0x01, 3, 4}},
        {"two equal bytes are a run", {5, 5}, {0xFF, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.row), c.packets) << c.what;

    Bytes distinct(130);
    for (size_t i = 0; i < distinct.size(); ++i) distinct[i] = uint8_t(i);
    const Bytes packed = Encode(distinct);
    ASSERT_EQ(packed.size(), 132u) << "a literal stops at 125 bytes";
    EXPECT_EQ(packed[0], 124);
    EXPECT_EQ(packed[126], 4);

    EXPECT_EQ(EncodeRun(300, 3), (Bytes{0x89, 3, 0x89, 3, 0xC5, 3}));
    EXPECT_EQ(EncodeRun(1, 3), (Bytes{0x00, 3}));
    EXPECT_EQ(EncodeRun(121, 3), (Bytes{0x89, 3, 0x00, 3}));
}

TEST(PsdPackBits, DecodeGivesBackWhatEncodeMadeAcrossRandomRows) {
    SeedRandom(7);
    for (int round = 0; round < 200; ++round) {
        Bytes row(size_t(1 + DrawRandom() % 700));
        // Runs and noise mixed, so both packet kinds and their limits are met.
        for (size_t i = 0; i < row.size(); ++i) row[i] = (DrawRandom() % 4) ? uint8_t(i / 37) : uint8_t(DrawRandom());
        const Bytes packed = Encode(row);
        EXPECT_LE(int64_t(packed.size()), PackBitsBound(int64_t(row.size())));
        Bytes back(row.size());
        int64_t used = 0;
        ASSERT_TRUE(PackBitsDecode(packed.data(), int64_t(packed.size()), back.data(), int64_t(back.size()), &used));
        EXPECT_EQ(back, row);
        EXPECT_EQ(used, int64_t(packed.size()));
    }
}

TEST(PsdPackBits, DecodeSkipsNoOpHeadersAndRefusesWhatDoesNotFitThePlane) {
    Bytes out(6, 0xEE);
    int64_t used = 0;
    // -128 between packets is passed over, not read as 129 copies.
    const Bytes withNoOp = {0x80, 0xFE, 5, 0x80, 0x01, 1, 2, 0x80};
    ASSERT_TRUE(PackBitsDecode(withNoOp.data(), int64_t(withNoOp.size()), out.data(), 5, &used));
    EXPECT_EQ(out, (Bytes{5, 5, 5, 1, 2, 0xEE}));

    const struct {
        const char* what;
        Bytes packets;
    } bad[] = {
        {"a run past the plane's end", {0xFC, 1}},
        {"a literal past the plane's end", {0x05, 1, 2, 3, 4, 5, 6}},
        {"data ending inside a literal", {0x04, 1, 2}},
        {"data ending before a run's byte", {0xFE}},
        {"no data", {}},
    };
    for (const auto& c : bad) {
        Bytes plane(4, 0xEE);
        EXPECT_FALSE(PackBitsDecode(c.packets.data(), int64_t(c.packets.size()), plane.data(), 4, &used)) << c.what;
        EXPECT_EQ(plane.size(), 4u);
    }
}

TEST(PsdPackBits, StreamReaderTakesRowsOutOfPacketsThatCrossThem) {
    // One run of 6 and one literal of 4 make two rows of 5.
    const Bytes packets = {0xFB, 9, 0x03, 1, 2, 3, 4};
    CPsdInput in;
    in.OpenMemory(packets.data(), packets.size());
    CPackBitsReader reader(&in, int64_t(packets.size()), 10);
    Bytes a(5), b(5);
    ASSERT_TRUE(reader.Decode(a.data(), 5));
    ASSERT_TRUE(reader.Decode(b.data(), 5));
    EXPECT_EQ(a, (Bytes{9, 9, 9, 9, 9}));
    EXPECT_EQ(b, (Bytes{9, 1, 2, 3, 4}));
    // The limit holds even where the input goes on.
    CPsdInput again;
    again.OpenMemory(packets.data(), packets.size());
    CPackBitsReader limited(&again, 4, 10);
    Bytes whole(10);
    EXPECT_FALSE(limited.Decode(whole.data(), 10));
}

TEST(PsdHeader, ChecksRefuseWhatTheReadersDoNotDecode) {
    const struct {
        const char* what;
        uint16_t version, channels;
        int32_t width, height;
        uint16_t depth, mode;
        EPsdError expected;
    } cases[] = {
        {"8-bit RGB", 1, 4, 10, 10, 8, kPsdModeRgb, EPsdError::kNone},
        {"1-bit bitmap", 1, 1, 10, 10, 1, kPsdModeBitmap, EPsdError::kNone},
        {"8-bit indexed", 1, 1, 10, 10, 8, kPsdModeIndexed, EPsdError::kNone},
        {"16 bits per channel", 1, 3, 10, 10, 16, kPsdModeRgb, EPsdError::kDepth},
        {"32 bits per channel", 1, 1, 10, 10, 32, kPsdModeGrey, EPsdError::kDepth},
        {"bitmap of 8 bits", 1, 1, 10, 10, 8, kPsdModeBitmap, EPsdError::kDepth},
        {"CMYK", 1, 4, 10, 10, 8, 4, EPsdError::kColourMode},
        {"Lab", 1, 3, 10, 10, 8, 9, EPsdError::kColourMode},
        {"large document format", 2, 3, 10, 10, 8, kPsdModeRgb, EPsdError::kVersion},
        {"no width", 1, 3, 0, 10, 8, kPsdModeRgb, EPsdError::kSize},
        {"past 30000 rows", 1, 3, 10, 30001, 8, kPsdModeRgb, EPsdError::kSize},
        {"negative width", 1, 3, -5, 10, 8, kPsdModeRgb, EPsdError::kSize},
        {"no channels", 1, 0, 10, 10, 8, kPsdModeRgb, EPsdError::kDamaged},
    };
    for (const auto& c : cases) {
        psd_test::FileLayout layout;
        layout.version = c.version;
        layout.channels = c.channels;
        layout.width = c.width;
        layout.height = c.height;
        layout.depth = c.depth;
        layout.mode = c.mode;
        const Bytes file = psd_test::BuildPsd(layout);
        TPsdHeader header;
        ParsePsdHeader(file.data(), &header);
        EXPECT_EQ(CheckPsdHeader(header), c.expected) << c.what;
    }
    Bytes notPsd = psd_test::BuildPsd(psd_test::FileLayout{});
    notPsd[0] = 'X';
    TPsdHeader header;
    ParsePsdHeader(notPsd.data(), &header);
    EXPECT_EQ(CheckPsdHeader(header), EPsdError::kNotPsd);
}

TEST(PsdResources, ScanStopsAtAForeignSignatureAndRefusesBlocksPastTheSection) {
    Bytes section;
    psd_test::PutBytes(&section, psd_test::ResourceBlock(1005, Bytes(16, 1)));
    psd_test::PutBytes(&section, psd_test::ResourceBlock(1024, {0, 2}));
    psd_test::PutText(&section, "XXXX");
    psd_test::PutBytes(&section, psd_test::ResourceBlock(1036, Bytes(30, 1)));
    Bytes file;
    psd_test::Put32(&file, uint32_t(section.size()));
    psd_test::PutBytes(&file, section);
    file.push_back(0x77);
    CPsdInput in;
    in.OpenMemory(file.data(), file.size());
    std::vector<uint16_t> seen;
    ASSERT_TRUE(ScanPsdResources(&in, [&](uint16_t id, uint32_t) { seen.push_back(id); }));
    EXPECT_EQ(seen, (std::vector<uint16_t>{1005, 1024}));
    EXPECT_EQ(in.Position(), int64_t(file.size()) - 1) << "reading goes on at the section's end";

    // A block whose size reaches past its section.
    Bytes damaged;
    const Bytes block = psd_test::ResourceBlock(1005, Bytes(16, 1));
    psd_test::Put32(&damaged, uint32_t(block.size() - 4));
    psd_test::PutBytes(&damaged, block);
    CPsdInput bad;
    bad.OpenMemory(damaged.data(), damaged.size());
    EXPECT_FALSE(ScanPsdResources(&bad, [](uint16_t, uint32_t) {}));
}

}  // namespace
}  // namespace tavu
