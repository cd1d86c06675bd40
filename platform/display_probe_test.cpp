// The X connection setup as the start reads it before the toolkit does: a whole setup is taken, and
// one that cuts off any of its parts, accepts no connection or speaks another protocol is no X
// server's.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/display_probe.h"

namespace {

using platform::XSetupWhole;

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A setup as a server of one 1024 x 768 screen with one depth of one visual sends it: 40 bytes, the
// vendor "Ab" padded to 4, one pixmap format, the screen, its depth and its visual.
std::vector<uint8_t> OneScreenSetup() {
    std::vector<uint8_t> b(40 + 4 + 8 + 40 + 8 + 24, 0);
    b[0] = 1;           // accepted
    Put16(b, 2, 11);    // protocol 11.0
    Put16(b, 6, uint16_t((b.size() - 8) / 4));
    Put16(b, 24, 2);    // vendor length
    b[28] = 1;          // screens
    b[29] = 1;          // pixmap formats
    b[40] = 'A';
    b[41] = 'b';
    const size_t screen = 40 + 4 + 8;
    Put32(b, screen, 0x100);   // root window
    Put16(b, screen + 20, 1024);
    Put16(b, screen + 22, 768);
    b[screen + 39] = 1;  // depths
    Put16(b, screen + 40 + 2, 1);  // visuals of the depth
    return b;
}

TEST(DisplayProbe, OnlyAWholeSetupOfProtocol11ComesFromAnXServer) {
    const std::vector<uint8_t> whole = OneScreenSetup();
    EXPECT_TRUE(XSetupWhole(whole.data(), whole.size()));
    const size_t screen = 40 + 4 + 8;
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    } cases[] = {
        {"refused", [](std::vector<uint8_t>& b) { b[0] = 0; }},
        {"asks for authentication", [](std::vector<uint8_t>& b) { b[0] = 2; }},
        {"another protocol", [](std::vector<uint8_t>& b) { Put16(b, 2, 12); }},
        {"no screen", [](std::vector<uint8_t>& b) { b[28] = 0; }},
        {"a vendor past the end", [](std::vector<uint8_t>& b) { Put16(b, 24, 200); }},
        {"pixmap formats past the end", [](std::vector<uint8_t>& b) { b[29] = 9; }},
        {"a second screen past the end", [](std::vector<uint8_t>& b) { b[28] = 2; }},
        {"depths past the end", [=](std::vector<uint8_t>& b) { b[screen + 39] = 2; }},
        {"visuals past the end", [=](std::vector<uint8_t>& b) { Put16(b, screen + 40 + 2, 2); }},
        {"a screen without a root", [=](std::vector<uint8_t>& b) { Put32(b, screen, 0); }},
        {"a screen of no size", [=](std::vector<uint8_t>& b) { Put16(b, screen + 22, 0); }},
        {"a length past the bytes", [](std::vector<uint8_t>& b) { Put16(b, 6, uint16_t(b.size() / 4)); }},
        {"a length that leaves the screen out", [](std::vector<uint8_t>& b) { Put16(b, 6, 9); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(30); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = whole;
        c.change(b);
        EXPECT_FALSE(XSetupWhole(b.data(), b.size())) << c.what;
    }
    EXPECT_FALSE(XSetupWhole(nullptr, 0));
}

}  // namespace
