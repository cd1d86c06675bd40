// One scan as the File menu and the object window ask for it: through SANE's test backend at each
// depth the program keeps, and with a device that breaks down.
#include "formats/images/twain_acquire.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "image/image1.h"
#include "image/image32.h"
#include "formats/images/twain_texts.h"
#include "image/image8.h"
#include "image/runtime_info.h"
#include "platform/scanner.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

// SANE itself over a private configuration folder that names only its test backend, so that no
// scanner of this machine or its network is asked. SANE keeps the folder it saw first for the
// whole process.
class SaneAcquireTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/sorvel_sane_acquire_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SANE_CONFIG_DIR", dir_.c_str(), 1);
        std::FILE* f = std::fopen((dir_ + "/dll.conf").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("test\n", f);
        std::fclose(f);
        // The test backend loses the read buffer of each reader thread it stops; kept loaded, the
        // leak checker can name it and pass it over.
        dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_LAZY | RTLD_NODELETE);
    }
    static void TearDownTestSuite() {
        std::remove((dir_ + "/dll.conf").c_str());
        rmdir(dir_.c_str());
    }
    void SetUp() override { EnsureTestApp(); }
    void TearDown() override { SetScanDialogsFactory(nullptr); }
    static std::string dir_;
};
std::string SaneAcquireTest::dir_;

TEST_F(SaneAcquireTest, TheTestBackendGivesAPictureAtEachDepth) {
    struct Case {
        ScanColorMode mode;
        int32_t depth;
    } const cases[] = {{ScanColorMode::Lineart, 1}, {ScanColorMode::Gray, 8}, {ScanColorMode::Color, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        SetScanDialogsFactory([&c] {
            auto dialogs = std::make_unique<FakeScanDialogs>();
            dialogs->settings = {c.mode, 50};
            return dialogs;
        });
        CImage32 image32;
        CImage8 image8;
        CImage1 image1;
        int32_t depth = -1, dpi = 0;
        ClearShownMessageBoxes();
        ASSERT_TRUE(AcquireTwainImage(&image32, &image8, &image1, &depth, &dpi));
        EXPECT_TRUE(ShownMessageBoxes().empty());
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(dpi, 50);
        // The backend's page is 80 x 100 mm.
        const CImageBase& got = c.depth == 1 ? static_cast<const CImageBase&>(image1)
                                : c.depth == 8 ? static_cast<const CImageBase&>(image8)
                                               : static_cast<const CImageBase&>(image32);
        EXPECT_NEAR(got.width, 80 / 25.4 * 50, 2);
        EXPECT_NEAR(got.height, 100 / 25.4 * 50, 2);
        if (c.depth == 32) {
            EXPECT_EQ(image32.GetPixel(1, 1) >> 24, 0xFFu);
        }
    }
}

// A device whose driver fails in the middle of a transfer by running out of memory.
class ThrowingDriver : public FakeScannerDriver {
public:
    explicit ThrowingDriver(int* closed) : closed_(closed) {}
    ScanReadStatus Read(uint8_t*, int32_t, int32_t&) override { throw std::bad_alloc(); }
    void Close() override { ++*closed_; }

private:
    int* closed_;
};

// One acquisition as File > TWAIN asks for it, the message boxes it shows answered with OK; the
// depth it reports.
int32_t AcquireAnsweringBoxes(int boxes) {
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = -1, dpi = 0;
    ClearShownMessageBoxes();
    for (int i = 0; i < boxes; ++i) PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(AcquireTwainImage(&image32, &image8, &image1, &depth, &dpi));
    ClearScriptedMessageBoxAnswers();
    return depth;
}

TEST(ScannerFailures, AnExceptionInTheDriverIsReportedAndTheSourceClosed) {
    EnsureTestApp();
    int closes = 0;
    SetScannerDriverFactory([&closes] {
        auto d = std::make_unique<ThrowingDriver>(&closes);
        d->devices = {{"fake", "Acme", "A", "flatbed"}};
        d->frames = {{ScanParameters(), std::vector<uint8_t>(16, 1)}};
        d->frames[0].parameters.pixelsPerLine = d->frames[0].parameters.bytesPerLine = 4;
        d->frames[0].parameters.lines = 4;
        return d;
    });
    SetScanDialogsFactory([] { return std::make_unique<FakeScanDialogs>(); });
    const int32_t depth = AcquireAnsweringBoxes(2);
    SetScannerDriverFactory(nullptr);
    SetScanDialogsFactory(nullptr);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[0].caption, Utf8ToSjis("例外発生"));
    EXPECT_EQ(ShownMessageBoxes()[0].text, Utf8ToSjis("TWAINドライバ内で、\n例外が発生しました"));
    EXPECT_EQ(ShownMessageBoxes()[1].text, "TWAIN Failed...");
}

// File > TWAIN and the object window's import without a scanner: no scanner system, or one that
// knows no device, is said in the interface language; a cancelled choice is not.
TEST(ScannerFailures, WithoutAScannerTheUserIsToldSoInTheInterfaceLanguage) {
    EnsureTestApp();
    struct Case {
        bool init;
        bool device;
        int choose;
        uint8_t language;
        const char8_t* said;
    } const cases[] = {
        {true, false, 0, 0, kTwainNoScannerJapanese},
        {false, true, 0, 0, kTwainNoScannerJapanese},
        {true, false, 0, 1, kTwainNoScannerEnglish},
        {true, true, -1, 0, nullptr},
    };
    const uint8_t language = GetRuntimeInfo().language;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.init << c.device << c.choose << int(c.language));
        SetScannerDriverFactory([&c] {
            auto d = std::make_unique<FakeScannerDriver>();
            d->initOk = c.init;
            if (c.device) d->devices = {{"fake", "Acme", "A", "flatbed"}};
            return d;
        });
        SetScanDialogsFactory([&c] {
            auto dialogs = std::make_unique<FakeScanDialogs>();
            dialogs->chooseIndex = c.choose;
            return dialogs;
        });
        GetRuntimeInfo().language = c.language;
        const int32_t depth = AcquireAnsweringBoxes(1);
        GetRuntimeInfo().language = language;
        EXPECT_EQ(depth, 0);
        if (!c.said) {
            EXPECT_TRUE(ShownMessageBoxes().empty());
            continue;
        }
        ASSERT_EQ(ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(ShownMessageBoxes()[0].text, Utf8ToSjis(reinterpret_cast<const char*>(c.said)));
    }
    SetScannerDriverFactory(nullptr);
    SetScanDialogsFactory(nullptr);
}

}  // namespace
}  // namespace tavu
