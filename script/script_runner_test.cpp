// Runs document scripts without a document window: the error reports, the hostile scripts that
// must be stopped with a message, and the image functions' worked examples on offscreen images.
// Each script checks its own results with assert, so a failure names the line.
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "script/script_buffer.h"
#include "script/script_host.h"
#include "support/lua_sandbox.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

class CTestHost : public CScriptHost {
public:
    TMDIChild* ActiveWindow() override { return nullptr; }
    TMDIChild* NewWindow(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    // Every reading moves the clock on, so the progress ticks come without waiting.
    uint32_t Milliseconds() override { return now += 100; }
    bool Sleep(uint32_t ms) override {
        slept += ms;
        return true;
    }
    bool ReportProgress(int32_t) override { return ++reports < cancelAfter; }

    uint32_t now = 0;
    uint32_t slept = 0;
    int32_t reports = 0;
    int32_t cancelAfter = 1 << 30;
};

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = platform::GetPrivateTempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TScriptRunResult RunScriptText(const std::string& text, TScriptRunOptions options = TScriptRunOptions(),
                     CTestHost* host = nullptr) {
    CTestHost local;
    return RunDocumentScript(WriteScript("test.lua", text), options, host ? *host : local);
}

#define EXPECT_RUNS(text)                          \
    do {                                           \
        const TScriptRunResult r_ = RunScriptText(text);     \
        EXPECT_EQ(r_.status, 0) << r_.message;     \
    } while (0)

TEST(ScriptRunner, ErrorsAreReportedWithKindFileLineAndText) {
    const std::string path = WriteScript("line3.lua", "local a = 1\nlocal b = 2\nerror('broken here')\n");
    CTestHost host;
    TScriptRunResult r = RunDocumentScript(path, TScriptRunOptions(), host);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    EXPECT_EQ(r.line, 3);
    const std::string report = SjisToUtf8(ScriptErrorReport(r, path));
    EXPECT_EQ(report.rfind("実行時エラーが発生 (LUA_ERRRUN)\n\n3 行目\n\nerror('broken here')\n\n", 0), 0u) << report;
    EXPECT_NE(report.find("line3.lua:3: broken here"), std::string::npos) << report;

    const std::string bad = WriteScript("syntax.lua", "x = = 1\n");
    r = RunDocumentScript(bad, TScriptRunOptions(), host);
    EXPECT_EQ(r.status, LUA_ERRSYNTAX);
    const std::string syntax = SjisToUtf8(ScriptErrorReport(r, bad));
    EXPECT_EQ(syntax.rfind("構文エラーが発生 (LUA_ERRSYNTAX)\n\n", 0), 0u) << syntax;
    EXPECT_EQ(syntax.find("行目"), std::string::npos);
    EXPECT_NE(syntax.find("syntax.lua:1:"), std::string::npos) << syntax;
}

TEST(ScriptRunner, HaltShowsItsTextAndNoErrorReport) {
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    const TScriptRunResult r = RunScriptText("svl_halt('enough')\nerror('never reached')\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.halted);
    // It takes effect as the next line starts.
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(ScriptErrorReport(r, "x"), "");
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "enough");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].iconKind, 2);
}

uint32_t gFakeClock = 0;
uint32_t FakeClock() { return gFakeClock += 1000; }

TEST(ScriptRunner, HostileScriptsAreStoppedWithAMessage) {
    // Cancel in the progress window ends an endless loop at its next line.
    CTestHost host;
    host.cancelAfter = 3;
    TScriptRunResult r = RunScriptText("local n = 0\nwhile true do\n  n = n + 1\nend\n", TScriptRunOptions(), &host);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(host.reports, 3);
    EXPECT_NE(SjisToUtf8(ScriptErrorReport(r, "x")).find("中止"), std::string::npos);

    // Without the progress window the time limit ends it.
    SetLuaClock(FakeClock);
    TScriptRunOptions quiet;
    quiet.showProgress = false;
    r = RunScriptText("while true do end\n", quiet);
    SetLuaClock(nullptr);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    EXPECT_NE(r.message.find("too long"), std::string::npos) << r.message;

    struct TCase {
        const char* name;
        std::string text;
        bool allowFiles;
        int status;
        const char* message;
    };
    const TCase cases[] = {
        {"memory bomb", "local t = {}\nlocal s = string.rep('x', 1000000)\nwhile true do t[#t + 1] = s .. #t end\n",
         false, LUA_ERRMEM, "too much memory"},
        {"precompiled chunk", std::string("\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00", 12) + std::string(64, '\x01'), false,
         LUA_ERRSYNTAX, "precompiled"},
        {"os.execute", "os.execute('touch /tmp/owned')\n", false, LUA_ERRRUN, "os"},
        {"io without permission", "io.open('/tmp/x', 'w')\n", false, LUA_ERRRUN, "io"},
        {"popen with permission", "io.popen('true')\n", true, LUA_ERRRUN, "popen"},
        {"hook removal", "debug.sethook()\n", true, LUA_ERRRUN, "debug"},
        {"loader", "loadstring('return 1')\n", true, LUA_ERRRUN, "loadstring"},
    };
    for (const TCase& c : cases) {
        TScriptRunOptions options;
        options.allowFiles = c.allowFiles;
        r = RunScriptText(c.text, options);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
    }

    // With the permission files can be written and read back.
    TScriptRunOptions files;
    files.allowFiles = true;
    const std::string path = platform::GetPrivateTempFolder() + "/io_allowed.txt";
    r = RunScriptText("local f = io.open('" + path + "', 'w')\nf:write('hello')\nf:close()\n"
            "assert(io.open('" + path + "'):read('*a') == 'hello')\nassert(os == nil and require == nil)\n",
            files);
    EXPECT_EQ(r.status, 0) << r.message;
}

TEST(ScriptRunner, SleepIsBoundedAndStoppable) {
    CTestHost host;
    TScriptRunResult r = RunScriptText("svl_sleep(-1)\nsvl_sleep(50)\nsvl_sleep(1e12)\n", TScriptRunOptions(), &host);
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(host.slept, 50u + 10000u);
}

TEST(ScriptRunner, BadArgumentsGiveNoResults) {
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 4, 4)
        assert(svl_img32_size(0) == 4)
        assert(svl_img32_size(1024) == nil)
        assert(svl_img32_size(-1) == nil)           -- no document: layer handles give nothing
        assert(svl_img32_size("zero") == nil)
        assert(svl_img32_size(0/0) == nil)
        assert(svl_img32_size(1/0) == nil)
        assert(svl_img32_size() == nil)
        assert(svl_img32_pixelget({}, 0, 0) == nil)
        svl_img32_pixelcopy(0, 1, 1, 0/0, 0, 0, 255) -- NaN colour: nothing written
        assert(select('#', svl_img32_pixelget(0, 1, 1)) == 4)
        local r, g, b, a = svl_img32_pixelget(0, 1, 1)
        assert(r == 0 and a == 0)
        assert(svl_width() == nil and svl_layer_num() == 0 and svl_layer_active() == -1)
        assert(svl_layer_type(0) == -1 and svl_img_layer(0) == nil)
        assert(svl_pixel2cm(0, 100) == 0)
        assert(svl_cm2pixel(600.9, 2.54) == 600)
        assert(svl_img_offscreen(7) == 7)
    )");
}

TEST(ScriptImages, HandlesAndPixels) {
    EXPECT_RUNS(R"(
        svl_img32_resize(1023, 2, 2)
        assert(svl_img32_size(1023) == 2)
        svl_img32_resize(2.9, 3, 5)                 -- truncated: slot 2
        local w, h = svl_img32_size(2)
        assert(w == 3 and h == 5)
        svl_img32_resize(-0.5, 7, 1)                -- slot 0
        assert(svl_img32_size(0) == 7)
        svl_img32_resize(0, -3, 40000)              -- refused sizes change nothing
        assert(svl_img32_size(0) == 7)
        -- Offscreen images together stay within their budget: a third 32760 x 32760 image of
        -- 32 bits (4 GB of tiles each) is refused, and so is a copy that would grow one.
        svl_img8_resize(5, 32760, 32760)
        svl_img8_resize(6, 32760, 32760)
        svl_img32_resize(5, 32760, 32760)
        assert(svl_img32_size(5) == 1)
        svl_img8_resize(7, 32760, 32760)
        assert(svl_img8_size(7) == 1)
        svl_img8_copy(8, 5)
        assert(svl_img8_size(8) == 1)
        svl_img32_pixelcopy(0, 1, 0, 255, 0, 0, 128)
        local r, g, b, a = svl_img32_pixelget(0, 1, 0)
        assert(r == 255 and g == 0 and b == 0 and a == 128)
        svl_img32_pixelset(0, 2, 0, 255, 0, 0, 128) -- onto transparent: stored
        r, g, b, a = svl_img32_pixelget(0, 2, 0)
        assert(r == 255 and g == 0 and b == 0 and a == 128)
        svl_img32_pixelcopy(0, 3, 0, 255, 255, 255, 255)
        svl_img32_pixelset(0, 3, 0, 255, 0, 0, 128) -- onto white: light red, opaque
        r, g, b, a = svl_img32_pixelget(0, 3, 0)
        assert(r == 255 and g > 100 and g < 160 and g == b and a == 255)
        svl_img32_pixelcopy(0, 99, 0, 1, 1, 1, 1)    -- outside: dropped
        assert(svl_img32_pixelget(0, 99, 0) == 0)
        svl_img32_resize(0, 7, 1)                   -- the same size still empties
        assert(select(4, svl_img32_pixelget(0, 1, 0)) == 0)

        svl_img1_resize(0, 4, 4)
        svl_img1_pixelset(0, 1, 1, 3)
        assert(svl_img1_pixelget(0, 1, 1) == 1)
        svl_img1_pixelset(0, 1, 1, 2)               -- lowest bit 0 clears
        assert(svl_img1_pixelget(0, 1, 1) == 0)

        svl_img8_resize(0, 4, 4)
        svl_img8_pixelcopy(0, 0, 0, 200)
        svl_img8_pixelset(0, 0, 0, 100, 0)          -- opacity 0 changes nothing
        assert(svl_img8_pixelget(0, 0, 0) == 200)
        svl_img8_pixelset(0, 0, 0, 100, 255)
        assert(svl_img8_pixelget(0, 0, 0) == 100)
    )");
}

TEST(ScriptImages, ShapesFillsAndBitwiseOperations) {
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 20, 20)
        svl_setaa(0)
        svl_img32_rect(0, 2, 3, 5, 4, 10, 20, 30, 255)
        local inside, outside = 0, 0
        for y = 0, 19 do for x = 0, 19 do
            local r, g, b, a = svl_img32_pixelget(0, x, y)
            if a == 255 and r == 10 and g == 20 and b == 30 then inside = inside + 1 elseif a ~= 0 then outside = outside + 1 end
        end end
        assert(inside == 20 and outside == 0, inside .. " " .. outside)
        svl_setaa(1)                                -- odd width: the end columns are half covered
        svl_img32_resize(0, 20, 20)
        svl_img32_rect(0, 2, 2, 5, 4, 0, 0, 0, 255)
        local a1 = select(4, svl_img32_pixelget(0, 1, 3))
        local a2 = select(4, svl_img32_pixelget(0, 2, 3))
        local a3 = select(4, svl_img32_pixelget(0, 6, 3))
        assert(a1 > 90 and a1 < 170 and a2 == 255 and math.abs(a3 - a1) <= 1, a1 .. " " .. a2 .. " " .. a3)

        svl_img32_resize(1, 130, 10)                -- not on every pixel, also beyond the width
        svl_img32_filter_(1, "not", 0, 0, 0, 0)
        local r, g, b, a = svl_img32_pixelget(1, 129, 9)
        assert(r == 255 and a == 255)
        svl_img32_filter_(1, "and", 0, 255, 0, 255)
        r, g, b, a = svl_img32_pixelget(1, 0, 0)
        assert(r == 0 and g == 255 and b == 0 and a == 255)

        svl_img32_resize(2, 4, 4)                   -- 8-bit values taken from the alpha
        svl_img32_fill(2, 10, 20, 30, 200)
        svl_img8_resize(3, 4, 4)
        svl_img8_pixelcopy(3, 1, 1, 255)
        svl_img8_pixelcopy(3, 2, 1, 50)
        svl_img8_sub32(2, 3)
        r, g, b, a = svl_img32_pixelget(2, 1, 1)
        assert(r == 10 and g == 20 and b == 30 and a == 0)
        assert(select(4, svl_img32_pixelget(2, 2, 1)) == 150)
        assert(select(4, svl_img32_pixelget(2, 0, 0)) == 200)

        svl_vertex_add(0, 0) svl_vertex_add(10, 0) svl_vertex_add(0, 10)
        svl_img32_resize(4, 10, 10)
        svl_img32_polygon(4, 1, 2, 3, 255)
        assert(select(4, svl_img32_pixelget(4, 1, 1)) == 255 and select(4, svl_img32_pixelget(4, 9, 9)) == 0)
        svl_vertex_clear()
        svl_img32_resize(4, 10, 10)
        svl_img32_polygon(4, 1, 2, 3, 255)          -- no vertices: nothing drawn
        assert(select(4, svl_img32_pixelget(4, 1, 1)) == 0)
    )");
}

TEST(ScriptImages, BlitModesAndTheirPersistenceAcrossRuns) {
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 4, 4)
        svl_img32_fill(0, 9, 9, 9, 255)
        svl_img32_resize(1, 4, 4)                   -- an empty source
        svl_img32_bltmode_normal(255)
        svl_img32_blt(0, 0, 0, 1, 0, 0, 4, 4)
        assert(select(4, svl_img32_pixelget(0, 0, 0)) == 255)
        svl_img32_bltmode_copy()
        svl_img32_blt_(0, 0, 0, 1)                  -- copy clears over the empty source
        assert(select(4, svl_img32_pixelget(0, 0, 0)) == 0)
        svl_img32_resize(1, 2, 2)
        svl_img32_pixelcopy(1, 0, 0, 100, 100, 100, 255)
        svl_img32_bltstr_(0, 0, 0, 4, 4, 1)         -- one source pixel over a quarter
        assert(svl_img32_pixelget(0, 1, 1) == 100 and svl_img32_pixelget(0, 2, 2) == 0)
        svl_img32_bm_add(255)
    )");
    // The mode chosen in the run before stays: add raises the colour.
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 2, 2)
        svl_img32_fill(0, 100, 0, 0, 255)
        svl_img32_resize(1, 2, 2)
        svl_img32_fill(1, 100, 0, 0, 255)
        svl_img32_blt_(0, 0, 0, 1)
        assert(svl_img32_pixelget(0, 0, 0) == 200)
        svl_img32_bltmode_copy()
    )");
    // Offscreen images start empty in every run.
    EXPECT_RUNS("local w, h = svl_img32_size(0)\nassert(w == 1 and h == 1 and svl_img32_pixelget(0, 0, 0) == 0)\n");
}

TEST(ScriptImages, SavingNeedsThePermissionAndReportsTheResult) {
    const std::string folder = platform::GetPrivateTempFolder();
    const std::string text = "svl_img32_resize(0, 3, 2)\nsvl_img32_pixelcopy(0, 0, 0, 255, 0, 0, 255)\n"
                             "result = svl_img32_save_bitmap(0, '" + folder + "/s.bmp')\n"
                             "assert(result == EXPECTED, tostring(result))\n"
                             "assert(svl_img32_save_png(0, '" + folder + "/s.png') == EXPECTED)\n"
                             "assert(svl_img32_save_png(0, '" + folder + "/no/such/folder/s.png') == false)\n";
    std::remove((folder + "/s.bmp").c_str());
    TScriptRunOptions options;
    TScriptRunResult r = RunScriptText("EXPECTED = false\n" + text, options);
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_FALSE(std::ifstream(folder + "/s.bmp").good());
    options.allowFiles = true;
    r = RunScriptText("EXPECTED = true\n" + text, options);
    EXPECT_EQ(r.status, 0) << r.message;
    std::ifstream bmp(folder + "/s.bmp", std::ios::binary);
    std::stringstream bytes;
    bytes << bmp.rdbuf();
    const std::string data = bytes.str();
    ASSERT_GE(data.size(), 54u + 16u);
    EXPECT_EQ(data.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(data[28]), 24);
    // Bottom-up rows: the red pixel is the first of the second row stored (B, G, R).
    EXPECT_EQ(data.substr(54 + 12, 3), std::string("\x00\x00\xff", 3));
}

}  // namespace
}  // namespace tavu
