// The pen tablet through the platform's packets: pressure as a fraction of the maximum, positions
// kept signed, altitude held inside -1..1 with the eraser end negative, proximity, and a closed
// tablet that takes nothing.
#include "support/tablet.h"

#include <gtest/gtest.h>

#include "platform/app_application.h"
#include "platform/input_tablet.h"
#include "platform/services_screen.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

class TabletTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        // The main window's hook hands tablet messages to the tablet, as the shell wires it.
        platform::Application().OnMessage = [this](platform::TMsg& m, bool& handled) {
            handled = tablet.OnPacket(m.message, m.wParam, m.lParam);
        };
    }
    void TearDown() override {
        platform::Application().OnMessage = nullptr;
        platform::SetTabletPresentForTesting(-1);
    }
    bool Packet(double x, double y, int raw, double altitude = 1.0, bool eraser = false) {
        platform::TTabletPacket p;
        p.x = x;
        p.y = y;
        p.rawPressure = raw;
        p.pressure = double(raw) / platform::kTabletPressureMax;
        p.altitude = altitude;
        p.azimuth = 0.25;
        p.twist = 0.5;
        p.eraser = eraser;
        p.inProximity = true;
        return platform::DeliverTabletPacket(p, false);
    }
    CTablet tablet;
};

TEST_F(TabletTest, WithoutATabletNothingOpensOrIsTaken) {
    platform::SetTabletPresentForTesting(0);
    EXPECT_FALSE(tablet.LoadWintab(nullptr, 0));
    tablet.Reopen(nullptr, 1);  // a tablet missing at start stays closed
    EXPECT_FALSE(tablet.open);
    tablet.FlushQueue();
    EXPECT_FALSE(Packet(10, 10, 500));
    EXPECT_EQ(tablet.rawPressure, 0);
    EXPECT_FALSE(tablet.OnPacket(platform::WT_PROXIMITY, 0, 1));
}

TEST_F(TabletTest, PacketsGivePressurePositionAndOrientation) {
    platform::SetTabletPresentForTesting(1);
    ASSERT_TRUE(tablet.LoadWintab(nullptr, 0));
    EXPECT_EQ(tablet.pressureMax, 1024);

    ASSERT_TRUE(Packet(-300.5, -20, 1024));  // a monitor left of and above the primary one
    EXPECT_EQ(tablet.x, -300.5);
    EXPECT_EQ(tablet.y, -20.0);
    EXPECT_EQ(tablet.rawY, -20);
    EXPECT_EQ(tablet.pressure, 1.0);
    EXPECT_TRUE(tablet.penActive);
    EXPECT_EQ(tablet.azimuth, 0.25);
    EXPECT_EQ(tablet.twist, 0.5);
    EXPECT_EQ(tablet.altitude, 1.0);

    ASSERT_TRUE(Packet(5, 6, 0));
    EXPECT_EQ(tablet.pressure, 0.0);
    EXPECT_TRUE(tablet.penActive);  // a packet never clears it

    struct Case {
        double altitude;
        bool eraser;
        double expected;
    };
    for (const Case c :
         {Case{1.3, false, 1.0}, Case{-1.5, true, -1.0}, Case{-0.5, true, -0.5}, Case{0.5, false, 0.5}}) {
        ASSERT_TRUE(Packet(0, 0, 100, c.altitude, c.eraser));
        EXPECT_EQ(tablet.altitude, c.expected) << c.altitude;
    }

    // Leaving the tablet clears the pen; a message about another packet is not taken.
    EXPECT_TRUE(platform::DeliverTabletPacket(platform::TTabletPacket{}, true));
    EXPECT_FALSE(tablet.penActive);
    EXPECT_FALSE(tablet.OnPacket(platform::WT_PACKET, platform::CurrentTabletPacket().serial + 1, 0));
    EXPECT_FALSE(tablet.OnPacket(0x200, 0, 0));
}

TEST_F(TabletTest, ModesMapToTheScreenAndReopeningForgetsThePen) {
    platform::SetTabletPresentForTesting(1);
    ASSERT_TRUE(tablet.LoadWintab(nullptr, 0));
    EXPECT_EQ(tablet.activeContext.messageBase, 0x7FF0u);
    EXPECT_EQ(tablet.activeContext.packetData, 0x1FFFu);
    EXPECT_EQ(tablet.activeContext.outExtY, -tablet.defaultContext.outExtY);
    EXPECT_EQ(tablet.scaleX, 1.0);
    const uint32_t first = tablet.context;

    ASSERT_TRUE(Packet(100, 200, 10));
    tablet.Reopen(nullptr, 1);
    EXPECT_FALSE(tablet.penActive);
    EXPECT_NE(tablet.context, first);
    EXPECT_EQ(tablet.activeContext.sysExtX, platform::GetSystemMetrics(platform::SM_CXSCREEN));
    EXPECT_EQ(tablet.activeContext.outExtY, -platform::GetSystemMetrics(platform::SM_CYSCREEN));
    ASSERT_TRUE(Packet(100, 200, 10));
    EXPECT_EQ(tablet.x, 100.0);
    EXPECT_EQ(tablet.y, 200.0);
}

}  // namespace
}  // namespace tavu
