// The recorder's writer: where late frames land in the stream, which frames it refuses, what it
// leaves behind when the user cancels the compression, and the bytes of a padded frame; and the
// date and time texts that name recordings.
#include "formats/images/avi_encoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/images/date_texts.h"
#include "image/image32.h"
#include "platform/avi_file.h"
#include "platform/little_endian.h"
#include "support/file_services.h"

namespace tavu {
namespace {

class AviEncoderTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sorvel_avienc_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/rec.avi";
        platform::SetAviOptionsChooser([](platform::AviCompressOptions& o) {
            o.handler = platform::kHandlerDib;
            return true;
        });
        encoder_.SetClock([this] { return now_; });
    }
    void TearDown() override {
        encoder_.Close();
        platform::SetAviOptionsChooser(nullptr);
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    std::string dir_, path_;
    uint32_t now_ = 5000;
    CAVIEncoder encoder_;
};

TEST_F(AviEncoderTest, EachIntervalThatPassedTakesAPosition) {
    int32_t code = -1;
    ASSERT_TRUE(encoder_.Open(nullptr, path_, 8, 4, 8, 0, &code));
    EXPECT_EQ(code, kAviEncoderOk);
    EXPECT_EQ(encoder_.FrameInterval(), 125);
    CImage32 image;
    ASSERT_TRUE(image.Resize(8, 4));
    // Milliseconds since the previous frame, and the position the frame lands at. A frame that
    // comes two intervals late keeps the picture on screen for both of them.
    struct Step {
        uint32_t delay;
        bool written;
        int32_t position;
    };
    const Step steps[] = {
        {0, true, 0},   {124, false, 0}, {125, true, 1},  {249, true, 2},
        {250, true, 4}, {374, true, 6},  {375, true, 9},  {2000, true, 25},
    };
    uint32_t last = now_;
    for (const Step& s : steps) {
        now_ = last + s.delay;
        EXPECT_EQ(encoder_.IsFrameDue(), s.written || s.delay == 0) << s.delay;
        EXPECT_EQ(encoder_.WriteFrame(image, false), s.written) << s.delay;
        EXPECT_EQ(encoder_.Position(), s.position) << s.delay;
        if (s.written) last = now_;
    }
    // The clock wrapping past 2^32 milliseconds is one interval, not a jump.
    ASSERT_TRUE(encoder_.Open(nullptr, path_, 8, 4, 8, 0, &code));
    now_ = 0xFFFFFFF0u;
    ASSERT_TRUE(encoder_.WriteFrame(image, false));
    now_ = 0xFFFFFFF0u + 130;
    ASSERT_TRUE(encoder_.WriteFrame(image, false));
    EXPECT_EQ(encoder_.Position(), 1);
    EXPECT_TRUE(encoder_.Close());
}

TEST_F(AviEncoderTest, RefusedFramesAndSettingsWriteNothing) {
    CImage32 image;
    ASSERT_TRUE(image.Resize(8, 4));
    EXPECT_FALSE(encoder_.WriteFrame(image, true)) << "nothing open";
    int32_t code = -1;
    // A rate that is not positive records at one frame per second.
    ASSERT_TRUE(encoder_.Open(nullptr, path_, 8, 4, 0, 0, &code));
    EXPECT_EQ(encoder_.FrameInterval(), 1000);
    CImage32 other;
    ASSERT_TRUE(other.Resize(8, 5));
    EXPECT_FALSE(encoder_.WriteFrame(other, true)) << "another size";
    EXPECT_TRUE(encoder_.WriteFrame(image, true));
    EXPECT_TRUE(encoder_.Close());

    // Cancelling the compression choice leaves no file, even where one stood before.
    platform::SetAviOptionsChooser([](platform::AviCompressOptions&) { return false; });
    EXPECT_FALSE(encoder_.Open(nullptr, path_, 8, 4, 8, 0, &code));
    EXPECT_EQ(code, kAviEncoderCancelled);
    EXPECT_FALSE(encoder_.IsOpen());
    EXPECT_FALSE(PathExists(path_));
    // A file that cannot be created.
    EXPECT_FALSE(encoder_.Open(nullptr, dir_ + "/missing/rec.avi", 8, 4, 8, 0, &code));
    EXPECT_EQ(code, kAviEncoderFileFailed);
}

TEST_F(AviEncoderTest, RowsAreStoredBottomUpAsBlueGreenRedWithZeroPadding) {
    // 250 pixels of 3 bytes are 750 bytes: rows are 752 bytes apart.
    int32_t code = -1;
    ASSERT_TRUE(encoder_.Open(nullptr, path_, 250, 3, 8, 0, &code));
    EXPECT_EQ(encoder_.Stride(), 752);
    CImage32 image;
    ASSERT_TRUE(image.Resize(250, 3));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 250; ++x) image.SetPixel(x, y, 0x80000000u | uint32_t(y + 1) << 16 | uint32_t(x));
    ASSERT_TRUE(encoder_.WriteFrame(image, true));
    ASSERT_TRUE(encoder_.Close());

    std::ifstream in(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t chunk = bytes.find("00db");
    ASSERT_NE(chunk, std::string::npos);
    ASSERT_EQ(platform::LoadLe32(reinterpret_cast<const uint8_t*>(bytes.data() + chunk + 4)), 752u * 3);
    const auto at = [&](size_t row, size_t offset) { return uint8_t(bytes[chunk + 8 + row * 752 + offset]); };
    for (size_t row = 0; row < 3; ++row) {
        const uint8_t red = uint8_t(3 - row);  // the top row comes last
        EXPECT_EQ(at(row, 0), 0);
        EXPECT_EQ(at(row, 2), red);
        EXPECT_EQ(at(row, 249 * 3), 249);
        EXPECT_EQ(at(row, 249 * 3 + 2), red);
        EXPECT_EQ(at(row, 750), 0);
        EXPECT_EQ(at(row, 751), 0);
    }
}

TEST(DateTexts, NumbersArePaddedAndJoined) {
    struct Pad {
        int32_t value, width;
        const char* text;
    };
    for (const Pad& p : {Pad{7, 2, "07"}, Pad{5, 4, "0005"}, Pad{123, 2, "123"}, Pad{0, 1, "0"},
                         Pad{42, 4, "0042"}, Pad{2012, 4, "2012"}, Pad{10, 2, "10"}})
        EXPECT_EQ(PadNumber(p.value, p.width), p.text) << p.value << "/" << p.width;
    EXPECT_EQ(FormatDateDigits(2012, 5, 29), "20120529");
    EXPECT_EQ(FormatTimeDigits(5, 3, 9), "050309");
    EXPECT_EQ(FormatDateSep(987, 12, 1, "/"), "0987/12/01");
    EXPECT_EQ(FormatTimeSep(15, 30, 12, ":"), "15:30:12");

    std::tm moment{};
    moment.tm_year = 2012 - 1900;
    moment.tm_mon = 4;
    moment.tm_mday = 29;
    moment.tm_hour = 15;
    moment.tm_min = 30;
    moment.tm_sec = 12;
    moment.tm_isdst = -1;
    EXPECT_EQ(FormatDateTimeIso(std::mktime(&moment)), "2012-05-29T15:30:12");
    EXPECT_EQ(CurrentDateDigits().size(), 8u);
    EXPECT_EQ(CurrentTimeDigits().size(), 6u);
}

}  // namespace
}  // namespace tavu
