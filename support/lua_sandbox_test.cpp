#include "support/lua_sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavu {
namespace {

// Limits small enough for quick tests; the clock is far from them unless a test moves it.
TLuaLimits TestLimits() {
    TLuaLimits limits;
    limits.steps = 20000000;
    limits.memory = size_t(32) << 20;
    limits.milliseconds = 1000000;
    return limits;
}

TEST(LuaSandbox, OnlyTheSafeLibrariesAndTextChunks) {
    CLuaSandbox lua(TestLimits());
    ASSERT_TRUE(lua.IsOpen());
    EXPECT_TRUE(lua.RunText(R"(
        for _, name in ipairs({"load", "loadstring", "loadfile", "dofile", "require", "newproxy", "module",
                               "io", "os", "debug", "package"}) do
            assert(_G[name] == nil, name)
        end
        assert(string.dump == nil)
        assert(coroutine.create and string.format and math.floor and table.concat and pcall)
    )")) << lua.Error();
    EXPECT_FALSE(lua.RunText(std::string("\x1bLua\x51\x00\x01\x04", 8) + std::string(40, '\x01')));
    EXPECT_NE(lua.Error().find("precompiled"), std::string::npos);
    EXPECT_EQ(lua.Status(), CLuaSandbox::kErrorSyntax);
    EXPECT_FALSE(lua.RunText("function f( end"));
    EXPECT_EQ(lua.Status(), CLuaSandbox::kErrorSyntax);
    EXPECT_FALSE(lua.RunText("error('plain')"));
    EXPECT_EQ(lua.Status(), CLuaSandbox::kErrorRun);
    EXPECT_FALSE(lua.LimitBroken());
    EXPECT_FALSE(lua.RunFile("/nonexistent/script.lua"));
    EXPECT_EQ(lua.Status(), CLuaSandbox::kErrorFile);
}

TEST(LuaSandbox, CallsGlobalsProtectedAndKeepsTheirResults) {
    CLuaSandbox lua(TestLimits());
    ASSERT_TRUE(lua.RunText("function f(a, b) return 'sum', a + b, nil end"));
    const double args[2] = {2, 3.5};
    ASSERT_TRUE(lua.CallGlobal("f", args, 2, 3));
    EXPECT_EQ(lua.ResultText(-3), "sum");
    EXPECT_EQ(lua.ResultText(-2), "5.5");
    EXPECT_EQ(lua.ResultText(-1), "");
    lua.DropResults();
    EXPECT_FALSE(lua.CallGlobal("missing", nullptr, 0, 1));
    // A script can make reading any global raise an error; the read happens inside the protected
    // call, so the program only sees a failed call.
    ASSERT_TRUE(lua.RunText("setmetatable(_G, {__index = function(t, k) error('no global ' .. k) end})"));
    EXPECT_FALSE(lua.CallGlobal("main", nullptr, 0, 1));
    EXPECT_NE(lua.Error().find("no global main"), std::string::npos) << lua.Error();
    EXPECT_FALSE(lua.LimitBroken());
    EXPECT_EQ(lua_gettop(lua.State()), 0);
}

// Scripts that try to get past the limits; each must end with a broken limit (or, for the
// refused patterns, a plain error), and the interpreter must answer again afterwards.
TEST(LuaSandbox, HostileScriptsAreStopped) {
    const struct {
        const char* code;
        const char* message;
        bool limit;
    } cases[] = {
        {"while true do end", "too long", true},
        {"while true do pcall(function() while true do end end) end", "too long", true},
        {"while true do xpcall(function() while true do end end, function() while true do end end) end", "too long",
         true},
        {"while true do coroutine.resume(coroutine.create(function() while true do end end)) end", "too long", true},
        {"local f = coroutine.wrap(function() while true do end end) while true do pcall(f) end", "too long", true},
        // Exponential backtracking inside one call of the matcher.
        {"string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')", "too long", true},
        {"string.match(string.rep('a', 32), string.rep('a?', 32) .. string.rep('a', 32))", "too long", true},
        {"string.gsub(string.rep('a', 40), string.rep('a-', 40) .. 'b', '')", "too long", true},
        {"for w in string.gmatch(string.rep('a', 40), string.rep('a*', 40) .. 'b') do end", "too long", true},
        // Library functions whose work grows with their arguments.
        {"local s = string.rep('x', 2^18) while true do local u = s:upper() end", "too long", true},
        {"local t = {} for i = 1, 2^16 do t[i] = i end while true do table.sort(t) end", "too long", true},
        {"local t = {} for i = 1, 2^16 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
         "too long", true},
        {"local s = string.rep('ab', 2^18) while true do string.find(s, 'c', 1, true) end", "too long", true},
        {"while true do string.rep('', 2^31 - 1) end", "too long", true},
        // Memory.
        {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1e6) .. i end", "memory", true},
        {"local s = string.rep('x', 2^40)", "memory", true},
        {"local s = string.rep('x', 2^62)", "memory", true},
        {"local t = {} while true do pcall(function() for i = 1, 1e9 do t[#t + 1] = {} end end) end", "memory", true},
        // Patterns the matcher refuses instead of overflowing the C stack.
        {"string.find('aaa', string.rep('a?', 400000))", "pattern too long", false},
        {"string.find(string.rep('a', 300), string.rep('a?', 300))", "pattern too complex", false},
        {"string.gsub('aaa', string.rep('(', 40), '')", "too many captures", false},
    };
    for (const auto& c : cases) {
        CLuaSandbox lua(TestLimits());
        EXPECT_FALSE(lua.RunText(c.code)) << c.code;
        EXPECT_NE(lua.Error().find(c.message), std::string::npos) << c.code << ": " << lua.Error();
        EXPECT_EQ(lua.LimitBroken(), c.limit) << c.code;
        EXPECT_TRUE(lua.RunText("x = 1")) << c.code << ": " << lua.Error();
    }
}

TEST(LuaSandbox, FinalisersCannotHangTheClose) {
    CLuaSandbox lua(TestLimits());
    // Lua 5.1 runs the __gc of userdata only, and newproxy, the one maker of such userdata, is gone;
    // the __gc of a table is never run. Closing this interpreter therefore ends.
    EXPECT_FALSE(lua.RunText("local p = newproxy(true) getmetatable(p).__gc = function() while true do end end"));
    EXPECT_TRUE(lua.RunText("keep = setmetatable({}, {__gc = function() while true do end end})"));
    EXPECT_TRUE(lua.RunText("setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"));
}

TEST(LuaSandbox, GarbageDoesNotCountAgainstTheMemoryLimit) {
    // 20 MiB held under a limit of 32 while about 100 MiB of garbage come and go, with the script's
    // own collector stopped: only the full collections before judging the limit keep it alive.
    TLuaLimits limits = TestLimits();
    limits.steps = int64_t(1) << 40;
    CLuaSandbox lua(limits);
    EXPECT_TRUE(lua.RunText(R"(
        collectgarbage("stop")
        local keep = string.rep("k", 20 * 2^20)
        local piece = string.rep("g", 2^16)
        for i = 1, 1200 do local s = piece .. i end
        for i = 1, 4 do local s = string.rep("r", 8 * 2^20) end
    )")) << lua.Error();
    // Live data beyond the limit is refused.
    EXPECT_FALSE(lua.RunText("keep = {} for i = 1, 40 do keep[i] = string.rep('k', 2^20) .. i end"));
    EXPECT_TRUE(lua.LimitBroken());
}

uint32_t gFakeTime = 0;
uint32_t FakeClock() { return gFakeTime += 100; }

TEST(LuaSandbox, TheClockStopsWorkDoneInC) {
    // Steps enough for ever: only the clock can stop this loop.
    TLuaLimits limits = TestLimits();
    limits.steps = int64_t(1) << 50;
    limits.milliseconds = 5000;
    SetLuaClock(FakeClock);
    CLuaSandbox lua(limits);
    EXPECT_FALSE(lua.RunText("local s = string.rep('x', 1000) while true do s = s:upper():lower() end"));
    EXPECT_NE(lua.Error().find("too long"), std::string::npos) << lua.Error();
    EXPECT_TRUE(lua.LimitBroken());
    // Each call has its own time.
    EXPECT_TRUE(lua.RunText("x = 1"));
    SetLuaClock(nullptr);
}

struct TLines {
    int seen[8] = {};
    int count = 0;
};

bool StopAtLine3(void* context, int line) {
    TLines* lines = static_cast<TLines*>(context);
    if (lines->count < 8) lines->seen[lines->count++] = line;
    return line != 3;
}

TEST(LuaSandbox, ALineObserverSeesEachLineAndCanStopTheScript) {
    CLuaSandbox lua(TestLimits());
    TLines lines;
    lua.SetLineObserver(StopAtLine3, &lines);
    EXPECT_FALSE(lua.RunText("x = 1\nx = 2\npcall(function() while true do end end)\nx = 4\n"));
    EXPECT_NE(lua.Error().find("stopped"), std::string::npos);
    EXPECT_TRUE(lua.LimitBroken());
    ASSERT_EQ(lines.count, 3);
    EXPECT_EQ(lines.seen[0], 1);
    EXPECT_EQ(lines.seen[2], 3);
    lua.SetLineObserver(nullptr, nullptr);
    EXPECT_TRUE(lua.RunText("x = 1\nx = 2\nx = 3\n"));
}

int Spin(lua_State* L) {
    for (;;) CLuaSandbox::ChargeWork(L, 1000);
}

TEST(LuaSandbox, RegisteredFunctionsChargeTheirWork) {
    CLuaSandbox lua(TestLimits());
    const luaL_Reg functions[] = {{"spin", Spin}};
    ASSERT_TRUE(lua.Register(functions, 1));
    EXPECT_FALSE(lua.RunText("pcall(spin) x = 1"));
    EXPECT_TRUE(lua.LimitBroken());
}

// A Cancel that the observer answers after `allowed` looks; what it was asked afterwards is
// counted, so a test sees that the script ended at once.
struct TCancel {
    int allowed = 0;
    int looks = 0;
    int looksAfterCancel = 0;
};

bool CancelAfter(void* context) {
    TCancel* c = static_cast<TCancel*>(context);
    if (c->looks++ < c->allowed) return true;
    if (c->looks > c->allowed + 1) ++c->looksAfterCancel;
    return false;
}

// Scripts that spend their time inside one library call, where no line is reached: Cancel must
// stop each at the first look that answers it, and the interpreter answers again afterwards. The
// Cancel comes once the work has begun: after as many looks as the setup alone takes.
int LooksOf(const TLuaLimits& limits, const std::string& script) {
    CLuaSandbox lua(limits);
    TCancel count;
    count.allowed = 1 << 30;
    lua.SetStopObserver(CancelAfter, &count);
    EXPECT_TRUE(lua.RunText(script)) << script << ": " << lua.Error();
    return count.looks;
}

TEST(LuaSandbox, AStopObserverStopsScriptsInsideLibraryCalls) {
    const struct {
        const char* setup;
        const char* work;
    } cases[] = {
        {"local s = string.rep('a', 20000)", " string.find(s, '.-.-.-.-.-.-.-.-.-b')"},
        {"local s = string.rep('a', 20000)", " string.gsub(s, '.-.-.-.-.-.-.-.-.-b', function() end)"},
        {"local t = {} for i = 1, 2^18 do t[i] = -i end", " table.sort(t)"},
        {"local t = {} for i = 1, 2^16 do t[i] = (i * 7919) % 65536 end",
         " table.sort(t, function(a, b) return a > b end)"},
        {"local s = string.rep('x', 2^20)", " while true do s = s .. s end"},
        {"", "while true do end"},
    };
    TLuaLimits limits = TestLimits();
    limits.steps = int64_t(1) << 50;
    limits.memory = size_t(1) << 30;
    for (const auto& c : cases) {
        const std::string script = std::string(c.setup) + c.work;
        CLuaSandbox lua(limits);
        TCancel cancel;
        cancel.allowed = LooksOf(limits, c.setup) + 3;
        lua.SetStopObserver(CancelAfter, &cancel);
        EXPECT_FALSE(lua.RunText(script)) << script;
        EXPECT_NE(lua.Error().find("stopped"), std::string::npos) << script << ": " << lua.Error();
        EXPECT_EQ(cancel.looksAfterCancel, 0) << script;
        lua.SetStopObserver(nullptr, nullptr);
        EXPECT_TRUE(lua.RunText("x = 1")) << script;
    }
}

// table.sort is our own: the same order as Lua's, its errors, and its work charged as it goes.
TEST(LuaSandbox, SortOrdersAsLuaDoes) {
    CLuaSandbox lua(TestLimits());
    EXPECT_TRUE(lua.RunText(R"(
        local t = {5, 3, 9, 1, 1, 7, 2}
        table.sort(t)
        assert(table.concat(t, ',') == '1,1,2,3,5,7,9')
        table.sort(t, function(a, b) return a > b end)
        assert(table.concat(t, ',') == '9,7,5,3,2,1,1')
        local w = {'pear', 'apple', 'fig'}
        table.sort(w)
        assert(table.concat(w, ',') == 'apple,fig,pear')
        local n = {} for i = 1, 1000 do n[i] = (i * 7919) % 1009 end
        table.sort(n)
        for i = 2, 1000 do assert(n[i - 1] <= n[i]) end
        table.sort({})
        table.sort({1})
        assert(not pcall(table.sort, {1, 'a', 2}))
        assert(not pcall(table.sort, {3, 2, 1}, 5))
        local ok, err = pcall(table.sort, {1, 2, 3, 4, 5, 6, 7, 8}, function() return true end)
        assert(not ok and err:find('invalid order function'), err)
    )")) << lua.Error();
}

// A registered function that works by rows, holding an object with a destructor, as the image
// functions do: it stops at the first row past the limit, winds up, and the limit is raised as it
// returns, even through pcall.
int gRowsDone = 0;
int gWoundUp = 0;

struct TWindUp {
    ~TWindUp() { ++gWoundUp; }
};

int Rows(lua_State* L) {
    TWindUp held;
    std::vector<int> row(1000);
    gRowsDone = 0;
    while (gRowsDone < 1000000 && CLuaSandbox::Continue(L, int64_t(row.size()))) ++gRowsDone;
    // Once broken, the limit stays broken.
    EXPECT_FALSE(CLuaSandbox::Continue(L, 0));
    lua_pushinteger(L, gRowsDone);
    return 1;
}

// The same through the engine's progress callback, as an engine operation sees it.
int EngineRows(lua_State* L) {
    int rows = 0;
    while (CLuaSandbox::HostWorkProgress(TProgressInfo())) ++rows;
    lua_pushinteger(L, rows);
    return 1;
}

TEST(LuaSandbox, RegisteredFunctionsWindUpAtTheLimitAndRaiseIt) {
    TLuaLimits limits = TestLimits();
    limits.steps = 100000;
    CLuaSandbox lua(limits);
    const luaL_Reg functions[] = {{"rows", Rows}, {"engine_rows", EngineRows}};
    ASSERT_TRUE(lua.Register(functions, 2));
    gWoundUp = 0;
    EXPECT_FALSE(lua.RunText("pcall(rows) x = 1"));
    EXPECT_NE(lua.Error().find("too long"), std::string::npos) << lua.Error();
    // 100000 steps at 1000 a row: the row that crossed the limit was not done.
    EXPECT_EQ(gRowsDone, 99);
    EXPECT_EQ(gWoundUp, 1);
    // An engine operation polling through its progress callback meets a Cancel.
    TCancel cancel;
    cancel.allowed = 5;
    lua.SetStopObserver(CancelAfter, &cancel);
    EXPECT_FALSE(lua.RunText("local ok = pcall(engine_rows) x = 1"));
    EXPECT_NE(lua.Error().find("stopped"), std::string::npos) << lua.Error();
    EXPECT_EQ(cancel.looksAfterCancel, 0);
    lua.SetStopObserver(nullptr, nullptr);
    // Outside a call nothing is limited: engine work of the program itself is never stopped.
    EXPECT_TRUE(CLuaSandbox::ContinueHostWork(int64_t(1) << 40));
    EXPECT_TRUE(CLuaSandbox::HostWorkProgress(TProgressInfo()));
    EXPECT_TRUE(lua.RunText("x = 2"));
}

int Hold(lua_State* L) {
    lua_pushboolean(L, CLuaSandbox::Continue(L, 1, size_t(lua_tonumber(L, 1))));
    return 1;
}

TEST(LuaSandbox, ContinueRefusesMemoryBeyondTheLimit) {
    CLuaSandbox lua(TestLimits());
    const luaL_Reg functions[] = {{"hold", Hold}};
    ASSERT_TRUE(lua.Register(functions, 1));
    EXPECT_TRUE(lua.RunText("assert(hold(2^20))")) << lua.Error();
    EXPECT_FALSE(lua.RunText("hold(2^40) x = 1"));
    EXPECT_NE(lua.Error().find("memory"), std::string::npos) << lua.Error();
}

}  // namespace
}  // namespace tavu
