#include "image/color_model.h"

#include <gtest/gtest.h>

#include "image/random.h"

using namespace tavu;

TEST(ColorModel, IntegerHsvWorkedExamples) {
    struct Case {
        uint32_t colour;
        int32_t h, s, v;
    } cases[] = {
        {0xffff00ff, 3000, 1000, 255},  // magenta
        {0xffffff00, 600, 1000, 255},   // yellow: red and green tie, red's branch is taken
        {0xff808080, -1, 0, 128},       // grey
        {0xff000000, -1, 0, 0},        {0xff0000ff, 2400, 1000, 255},
        {0xffff0080, 3300, 1000, 255},  // hue below 0 wraps up
    };
    for (const Case& c : cases) {
        int32_t h, s, v;
        EXPECT_TRUE(RgbToHsvInt(c.colour, &h, &s, &v));
        EXPECT_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_EQ(v, c.v) << std::hex << c.colour;
    }

    struct Back {
        int32_t h, s, v;
        uint32_t colour;
    } backs[] = {
        {3000, 1000, 255, 0x00ff00ff}, {3600, 1000, 255, 0x00ff0000},  // 3600 is taken as 0
        {0, 0, 77, 0x004d4d4d},                                        // grey whatever the hue
        {1234, 0, 77, 0x004d4d4d},     {3700, 1000, 255, 0x00000000},  // beyond the last sector
    };
    for (const Back& b : backs) {
        uint32_t colour = 0x12abcdef;
        EXPECT_TRUE(HsvToRgbInt(b.h, b.s, b.v, &colour));
        EXPECT_EQ(colour, 0x12000000u | b.colour) << b.h << " " << b.s << " " << b.v;
    }
}

TEST(ColorModel, DoubleHsvWorkedExamples) {
    double h, s, v;
    RgbToHsv(0xff00ff00, &h, &s, &v);
    EXPECT_EQ(h, 120);
    EXPECT_EQ(s, 1);
    EXPECT_NEAR(v, 1, 1e-15);
    RgbToHsv(0xff000000, &h, &s, &v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);

    uint32_t colour = 0x12345678;
    EXPECT_FALSE(HsvToRgb(0, 0, 0.5, &colour));  // grey needs the hue -1
    EXPECT_EQ(colour, 0x12345678u);
    EXPECT_TRUE(HsvToRgb(-1, 0, 1, &colour));
    EXPECT_EQ(colour, 0x12ffffffu);
    colour = 0x12000000;
    EXPECT_TRUE(HsvToRgb(360, 1, 1, &colour));
    EXPECT_EQ(colour, 0x12ff0000u);
    EXPECT_TRUE(HsvToRgb(0, 1, 1, &colour));
    EXPECT_EQ(colour, 0x12ff0000u);
    EXPECT_TRUE(HsvToRgb(-30, 1, 1, &colour));  // a hue below 0 has no sector: black
    EXPECT_EQ(colour, 0x12000000u);
}

TEST(ColorModel, HlsWorkedExamples) {
    double h, l, s;
    RgbToHls(0xffff0000, &h, &l, &s);
    EXPECT_EQ(h, 0);
    EXPECT_NEAR(l, 0.5, 1e-15);
    EXPECT_NEAR(s, 1, 1e-15);
    RgbToHls(0xff404040, &h, &l, &s);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);

    uint32_t colour = 0x12000000;
    EXPECT_TRUE(HlsToRgb(0, 0.5, 1, &colour));
    EXPECT_EQ(colour, 0x12ff0000u);
    EXPECT_FALSE(HlsToRgb(200, 0.5, 0, &colour));
    EXPECT_EQ(colour, 0x12ff0000u);
    EXPECT_TRUE(HlsToRgb(-1, 0.5, 0, &colour));
    EXPECT_EQ(colour, 0x127f7f7fu);

    // The hue is brought into range once, then picks the ramp.
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, 30), 0.5);
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, 120), 0.8);
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, 210), 0.5);
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, 300), 0.2);
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, 390), 0.5);
    EXPECT_DOUBLE_EQ(HlsHueToValue(0.2, 0.8, -330), 0.5);
}

// Through the double forms a channel comes back unchanged or, where c / 255 * 255 falls just
// below c before the truncation, one lower; the target's alpha survives. Low grey levels (1
// among them) come back exactly.
TEST(ColorModel, DoubleRoundTripsLoseAtMostOneStep) {
    std::vector<uint32_t> colours;
    for (uint32_t g = 0; g < 256; ++g) colours.push_back(0xff000000u | g * 0x010101u);
    SeedRandom(11);
    for (int i = 0; i < 4000; ++i) {
        colours.push_back(uint32_t(DrawRandom()) << 17 ^ uint32_t(DrawRandom()) << 2 ^
                          uint32_t(DrawRandom()));
    }
    auto expectClose = [](uint32_t c, uint32_t back, const char* model) {
        EXPECT_EQ(back >> 24, 0x5au);
        for (int shift : {0, 8, 16}) {
            const int a = int(c >> shift & 0xff), b = int(back >> shift & 0xff);
            EXPECT_TRUE(b == a || b == a - 1) << std::hex << c << " " << model << " " << back;
        }
    };
    for (uint32_t c : colours) {
        double h, s, v, l;
        uint32_t back = 0x5a000000;
        RgbToHsv(c, &h, &s, &v);
        EXPECT_TRUE(HsvToRgb(h, s, v, &back));
        expectClose(c, back, "hsv");
        back = 0x5a000000;
        RgbToHls(c, &h, &l, &s);
        EXPECT_TRUE(HlsToRgb(h, l, s, &back));
        expectClose(c, back, "hls");
    }
    for (uint32_t g = 0; g <= 32; ++g) {
        double h, s, v;
        RgbToHsv(g * 0x010101u, &h, &s, &v);
        uint32_t back = 0;
        HsvToRgb(h, s, v, &back);
        EXPECT_EQ(back, g * 0x010101u);
    }
}

// The integer form loses precision in hue and saturation, but grey and pure hues return exactly
// and no channel moves by more than the rounding of its steps.
TEST(ColorModel, IntegerRoundTripStaysClose) {
    SeedRandom(5);
    for (int i = 0; i < 4000; ++i) {
        const uint32_t c =
            uint32_t(DrawRandom()) << 17 ^ uint32_t(DrawRandom()) << 2 ^ uint32_t(DrawRandom());
        int32_t h, s, v;
        RgbToHsvInt(c, &h, &s, &v);
        uint32_t back = c & 0xff000000u;
        HsvToRgbInt(h, s, v, &back);
        EXPECT_EQ(back >> 24, c >> 24);
        for (int shift : {0, 8, 16}) {
            const int a = int(c >> shift & 0xff), b = int(back >> shift & 0xff);
            EXPECT_LE(std::abs(a - b), 4) << std::hex << c;
        }
    }
    for (uint32_t c :
         {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffff00u, 0xff00ffffu, 0xffff00ffu, 0xff7b7b7bu}) {
        int32_t h, s, v;
        RgbToHsvInt(c, &h, &s, &v);
        uint32_t back = 0xff000000u;
        HsvToRgbInt(h, s, v, &back);
        EXPECT_EQ(back, c);
    }
}

TEST(ColorModel, IsColorBlackIgnoresAlpha) {
    EXPECT_TRUE(IsColorBlack(0x00000000));
    EXPECT_TRUE(IsColorBlack(0xff000000));
    EXPECT_FALSE(IsColorBlack(0xff000001));
    EXPECT_FALSE(IsColorBlack(0x00010000));
}
