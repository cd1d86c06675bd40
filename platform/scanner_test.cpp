#include "platform/scanner.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dib_header.h"

namespace platform {
namespace {

struct Dib {
    DibInfoHeader header;
    std::vector<uint8_t> bytes;
    const uint8_t* Palette() const { return bytes.data() + kDibInfoHeaderSize; }
    const uint8_t* Row(int memoryRow) const {
        return bytes.data() + kDibInfoHeaderSize + header.clrUsed * 4 +
               DibRowStride(header.width, header.bitCount) * memoryRow;
    }
};

Dib ReadDib(const std::vector<uint8_t>& bytes) {
    Dib d;
    d.bytes = bytes;
    EXPECT_TRUE(ReadDibInfoHeader(bytes.data(), bytes.size(), d.header));
    EXPECT_EQ(bytes.size(), kDibInfoHeaderSize + d.header.clrUsed * 4 + d.header.sizeImage);
    EXPECT_EQ(d.header.sizeImage, DibRowStride(d.header.width, d.header.bitCount) * d.header.height);
    return d;
}

ScanParameters Params(ScanFrameKind kind, int depth, int ppl, int bpl, int lines, bool last = true) {
    ScanParameters p;
    p.kind = kind;
    p.depth = depth;
    p.pixelsPerLine = ppl;
    p.bytesPerLine = bpl;
    p.lines = lines;
    p.lastFrame = last;
    return p;
}

TEST(ScanDib, LineartBecomesOneBitWithBlackFirst) {
    // Ten pixels a row (two bytes), two rows; SANE's 1 is black.
    const std::vector<uint8_t> rows = {0x80, 0x40,  // top: pixel 0 and pixel 9 black
                                       0x00, 0x00};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(BuildScanDib(Params(ScanFrameKind::Gray, 1, 10, 2, 2), {rows}, 2, 300, bytes));
    const Dib d = ReadDib(bytes);
    EXPECT_EQ(d.header.bitCount, 1);
    EXPECT_EQ(d.header.height, 2);
    EXPECT_EQ(d.header.clrUsed, 2u);
    EXPECT_EQ(d.header.xPelsPerMeter, 11811);  // 300 dpi
    const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 0};
    EXPECT_EQ(0, std::memcmp(d.Palette(), black, 4));
    EXPECT_EQ(0, std::memcmp(d.Palette() + 4, white, 4));
    // The top row is the last in memory; a black pixel is index 0.
    EXPECT_EQ(d.Row(1)[0], 0x7F);
    EXPECT_EQ(d.Row(1)[1] & 0xC0, 0x80);
    EXPECT_EQ(d.Row(0)[0], 0xFF);
}

TEST(ScanDib, GreyAndColourLayouts) {
    struct Case {
        const char* name;
        ScanParameters params;
        std::vector<std::vector<uint8_t>> frames;  // two rows each
        int bitCount;
        std::vector<uint8_t> topRow, bottomRow;  // first pixel bytes of the DIB rows
    } const cases[] = {
        {"grey 8", Params(ScanFrameKind::Gray, 8, 2, 2, 2), {{10, 20, 30, 40}}, 8, {10, 20}, {30, 40}},
        {"grey 16 high byte",
         Params(ScanFrameKind::Gray, 16, 1, 2, 2),
         {{0x34, 0x12, 0xCD, 0xAB}},
         8,
         {0x12},
         {0xAB}},
        {"rgb 8", Params(ScanFrameKind::Rgb, 8, 1, 3, 2), {{1, 2, 3, 4, 5, 6}}, 24, {3, 2, 1}, {6, 5, 4}},
        {"rgb 16",
         Params(ScanFrameKind::Rgb, 16, 1, 6, 2),
         {{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}},
         24,
         {3, 2, 1},
         {6, 5, 4}},
        {"three pass",
         Params(ScanFrameKind::Red, 8, 1, 1, 2),
         {{1, 4}, {2, 5}, {3, 6}},
         24,
         {3, 2, 1},
         {6, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildScanDib(c.params, c.frames, 2, 0, bytes));
        const Dib d = ReadDib(bytes);
        EXPECT_EQ(d.header.bitCount, c.bitCount);
        EXPECT_EQ(d.header.xPelsPerMeter, 0);
        if (c.bitCount == 8) {
            ASSERT_EQ(d.header.clrUsed, 256u);
            EXPECT_EQ(d.Palette()[200 * 4], 200);  // a grey ramp
            EXPECT_EQ(d.Palette()[200 * 4 + 2], 200);
        }
        EXPECT_EQ(std::vector<uint8_t>(d.Row(1), d.Row(1) + c.topRow.size()), c.topRow);
        EXPECT_EQ(std::vector<uint8_t>(d.Row(0), d.Row(0) + c.bottomRow.size()), c.bottomRow);
    }
}

TEST(ScanDib, RefusesLayoutsItCannotHold) {
    std::vector<uint8_t> bytes;
    const std::vector<uint8_t> four(4, 0);
    EXPECT_FALSE(BuildScanDib(Params(ScanFrameKind::Rgb, 8, 2, 5, 1), {four}, 1, 0, bytes));  // row too short
    EXPECT_FALSE(
        BuildScanDib(Params(ScanFrameKind::Rgb, 1, 8, 1, 1), {four}, 1, 0, bytes));  // colour lineart
    EXPECT_FALSE(BuildScanDib(Params(ScanFrameKind::Gray, 8, 4, 4, 2), {four}, 2, 0, bytes));  // data short
    EXPECT_FALSE(BuildScanDib(Params(ScanFrameKind::Red, 8, 4, 4, 1), {four}, 1, 0, bytes));  // one pass of 3
    EXPECT_FALSE(
        BuildScanDib(Params(ScanFrameKind::Gray, 4, 4, 4, 1), {four}, 1, 0, bytes));  // 4-bit samples
    EXPECT_FALSE(BuildScanDib(Params(ScanFrameKind::Gray, 8, 4, 4, 1), {four}, 0, 0, bytes));  // no rows
    EXPECT_TRUE(bytes.empty());
}

// A manager over a fake device and fake dialogs; the fakes stay reachable through the pointers.
struct Rig {
    FakeScannerDriver* driver = new FakeScannerDriver;
    FakeScanDialogs* dialogs = new FakeScanDialogs;
    ScanSourceManager manager{std::unique_ptr<ScannerDriver>(driver), std::unique_ptr<ScanDialogs>(dialogs)};
    Rig() {
        driver->devices = {{"fake:a", "Acme", "A", "flatbed"}, {"fake:b", "Acme", "B", "flatbed"}};
        manager.SetPump(nullptr);
    }
    bool UpToTransfer() {
        return manager.OpenManager() && manager.SelectSource() && manager.OpenSource() &&
               manager.EnableSource() == ScanEnableResult::TransferReady;
    }
};

TEST(ScanSourceManager, AcquiresOneColourImage) {
    Rig rig;
    rig.dialogs->chooseIndex = 1;
    rig.dialogs->settings = {ScanColorMode::Color, 600};
    rig.driver->resolution = 600.5;
    rig.driver->frames = {{Params(ScanFrameKind::Rgb, 8, 2, 6, 2), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
    ASSERT_TRUE(rig.UpToTransfer());
    EXPECT_EQ(rig.driver->opened, "fake:b");
    EXPECT_EQ(rig.driver->configured.resolution, 600);

    ScanImageInfo info;
    ASSERT_TRUE(rig.manager.GetImageInfo(info));
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.xResolution.whole, 600);
    EXPECT_EQ(info.xResolution.frac, 0x8000);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(rig.manager.TransferNativeImage(bytes));
    const Dib d = ReadDib(bytes);
    EXPECT_EQ(d.header.bitCount, 24);
    EXPECT_EQ(d.Row(1)[0], 3);  // top-left pixel, blue first
    EXPECT_EQ(d.Row(0)[5], 10);

    rig.manager.DisableSource();
    rig.manager.CloseSource();
    EXPECT_TRUE(rig.manager.CloseManager());
    EXPECT_FALSE(rig.manager.CloseManager());
    EXPECT_EQ(rig.driver->closes, 1);
    EXPECT_EQ(rig.driver->exits, 1);

    // The next acquisition offers the source chosen last.
    Rig again;
    again.dialogs->chooseIndex = -1;
    ASSERT_TRUE(again.manager.OpenManager());
    EXPECT_FALSE(again.manager.SelectSource());
    EXPECT_EQ(again.dialogs->chooserPreselected, 1);
    EXPECT_FALSE(again.manager.NoSourceFound());
}

TEST(ScanSourceManager, ThreePassFramesAreCombined) {
    Rig rig;
    // The device sends green first; the passes still land in their channels.
    rig.driver->frames = {{Params(ScanFrameKind::Green, 8, 1, 1, 1, false), {20}},
                          {Params(ScanFrameKind::Red, 8, 1, 1, 1, false), {10}},
                          {Params(ScanFrameKind::Blue, 8, 1, 1, 1, true), {30}}};
    ASSERT_TRUE(rig.UpToTransfer());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(rig.manager.TransferNativeImage(bytes));
    const Dib d = ReadDib(bytes);
    EXPECT_EQ(std::vector<uint8_t>(d.Row(0), d.Row(0) + 3), (std::vector<uint8_t>{30, 20, 10}));
}

TEST(ScanSourceManager, EachWayOfStoppingIsReported) {
    {  // no scanner at all
        Rig rig;
        rig.driver->devices.clear();
        ASSERT_TRUE(rig.manager.OpenManager());
        EXPECT_FALSE(rig.manager.SelectSource());
        EXPECT_TRUE(rig.manager.NoSourceFound());
    }
    {  // the source manager cannot start
        Rig rig;
        rig.driver->initOk = false;
        EXPECT_FALSE(rig.manager.OpenManager());
        EXPECT_FALSE(rig.manager.SelectSource());
    }
    {  // the user closes the settings dialog: nothing is started
        Rig rig;
        rig.dialogs->scan = false;
        ASSERT_TRUE(rig.manager.OpenManager() && rig.manager.SelectSource() && rig.manager.OpenSource());
        EXPECT_EQ(rig.manager.EnableSource(), ScanEnableResult::CloseRequest);
        EXPECT_EQ(rig.driver->starts, 0);
        ScanImageInfo info;
        EXPECT_FALSE(rig.manager.GetImageInfo(info));
    }
    {  // the device does not start: nothing ready, and no image information
        Rig rig;
        rig.driver->startOk = false;
        ASSERT_TRUE(rig.manager.OpenManager() && rig.manager.SelectSource() && rig.manager.OpenSource());
        EXPECT_EQ(rig.manager.EnableSource(), ScanEnableResult::NothingReady);
        ScanImageInfo info;
        EXPECT_FALSE(rig.manager.GetImageInfo(info));
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(rig.manager.TransferNativeImage(bytes));
    }
    {  // a read error in the middle of the transfer
        Rig rig;
        rig.driver->frames = {{Params(ScanFrameKind::Gray, 8, 4, 4, 4), std::vector<uint8_t>(16, 1)}};
        rig.driver->readFailsAfter = 9;
        ASSERT_TRUE(rig.UpToTransfer());
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(rig.manager.TransferNativeImage(bytes));
        EXPECT_TRUE(bytes.empty());
    }
    {  // a device that sends more than its frame holds, or goes on answering with nothing
        for (int overrun : {1, 2}) {
            Rig rig;
            rig.driver->frames = {{Params(ScanFrameKind::Gray, 8, 4, 4, 4), std::vector<uint8_t>(16, 1)}};
            rig.driver->overrun = overrun;
            ASSERT_TRUE(rig.UpToTransfer());
            std::vector<uint8_t> bytes;
            EXPECT_FALSE(rig.manager.TransferNativeImage(bytes)) << overrun;
            EXPECT_FALSE(rig.manager.QuitRequested());
        }
    }
    {  // the program closes while a device of unknown length sends: the scan stops and says why
        Rig rig;
        rig.driver->frames = {{Params(ScanFrameKind::Gray, 8, 4, 4, -1), std::vector<uint8_t>(16, 1)}};
        rig.driver->overrun = 1;
        int pumps = 0;
        rig.manager.SetPump([&pumps] { ++pumps; });
        rig.manager.SetQuitCheck([&pumps] { return pumps == 3; });
        ASSERT_TRUE(rig.UpToTransfer());
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(rig.manager.TransferNativeImage(bytes));
        EXPECT_TRUE(rig.manager.QuitRequested());
        EXPECT_EQ(pumps, 3);
    }
    {  // a device that ends early gives the whole rows it sent
        Rig rig;
        rig.driver->frames = {{Params(ScanFrameKind::Gray, 8, 4, 4, 4), std::vector<uint8_t>(10, 1)}};
        ASSERT_TRUE(rig.UpToTransfer());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(rig.manager.TransferNativeImage(bytes));
        EXPECT_EQ(ReadDib(bytes).header.height, 2);
    }
}

// SANE itself, configured through a private folder so that no backend of this machine (and no
// network scanner) is asked: with no backend there is no source; with SANE's test backend a
// picture comes through the real calls. SANE keeps the configuration folder it saw first for the
// whole process, so every test shares one folder and rewrites its dll.conf.
class SaneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/sorvel_sane_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SANE_CONFIG_DIR", dir_.c_str(), 1);
        // SANE's test backend loses the read buffer of each reader thread it stops. Keeping the
        // backend loaded lets the leak checker name it, and the suppression below skip it.
        dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_LAZY | RTLD_NODELETE);
    }
    static void TearDownTestSuite() {
        std::remove((dir_ + "/dll.conf").c_str());
        rmdir(dir_.c_str());
    }
    void WriteDllConf(const char* text) {
        std::FILE* f = std::fopen((dir_ + "/dll.conf").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    static std::string dir_;
};
std::string SaneTest::dir_;

TEST_F(SaneTest, NoBackendMeansNoSource) {
    WriteDllConf("");
    ScanSourceManager manager(CreateSaneScannerDriver(), std::make_unique<FakeScanDialogs>());
    ASSERT_TRUE(manager.OpenManager());
    EXPECT_FALSE(manager.SelectSource());
    EXPECT_TRUE(manager.NoSourceFound());
    EXPECT_FALSE(manager.OpenSource());
    EXPECT_TRUE(manager.CloseManager());
}

TEST_F(SaneTest, TestBackendDeliversAPicture) {
    WriteDllConf("test\n");
    struct {
        ScanColorMode mode;
        int bitCount;
    } const modes[] = {{ScanColorMode::Color, 24}, {ScanColorMode::Gray, 8}, {ScanColorMode::Lineart, 1}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.bitCount);
        auto dialogs = std::make_unique<FakeScanDialogs>();
        dialogs->settings = {m.mode, 25};
        ScanSourceManager manager(CreateSaneScannerDriver(), std::move(dialogs));
        manager.SetPump(nullptr);
        ASSERT_TRUE(manager.OpenManager());
        ASSERT_TRUE(manager.SelectSource()) << "SANE's test backend (package libsane1) is missing";
        ASSERT_TRUE(manager.OpenSource());
        ASSERT_EQ(manager.EnableSource(), ScanEnableResult::TransferReady);
        ScanImageInfo info;
        ASSERT_TRUE(manager.GetImageInfo(info));
        EXPECT_EQ(info.bitsPerPixel, m.bitCount);
        EXPECT_EQ(info.xResolution.whole, 25);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(manager.TransferNativeImage(bytes));
        const Dib d = ReadDib(bytes);
        EXPECT_EQ(d.header.bitCount, m.bitCount);
        EXPECT_EQ(d.header.width, info.width);
        EXPECT_GT(d.header.height, 0);
        manager.DisableSource();
        manager.CloseSource();
        EXPECT_TRUE(manager.CloseManager());
    }
}

}  // namespace
}  // namespace platform
