// What the Lua sandbox costs a script: the same function run in a plain Lua 5.1 interpreter with
// its own libraries (the peer) and in a CLuaSandbox (the count hook, the charging wrappers and our
// pattern matcher). The counter ours/peer is the ratio of their times per call.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>

#include "support/lua_sandbox.h"

namespace {

const char* const kArithmetic = R"lua(
    function work()
        local s = 0
        for i = 1, 200000 do s = s + (i % 7) * 0.5 end
        return s
    end)lua";

const char* const kPatterns = R"lua(
    local line = "key = value; width=12 height = 34 (a (nested) note) [x] end"
    local text = string.rep(line .. "\n", 200)
    function work()
        local n = 0
        for k, v in string.gmatch(text, "(%w+)%s*=%s*(%w+)") do n = n + #k + #v end
        local s = string.gsub(text, "%b()", function(x) return x:upper() end)
        local a, b = string.find(text, "end\n$")
        local m = string.match(text, "^(.-)%s*;")
        return n + #s + (a or 0) + #m
    end)lua";

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Seconds per call of work() in Lua's own interpreter.
double PeerSeconds(const char* code) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, code);
    constexpr int kCalls = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        lua_getglobal(L, "work");
        lua_pcall(L, 0, 1, 0);
        lua_pop(L, 1);
    }
    const double seconds = Seconds(start, std::chrono::steady_clock::now()) / kCalls;
    lua_close(L);
    return seconds;
}

void RunSandboxed(benchmark::State& state, const char* code) {
    const double peer = PeerSeconds(code);
    tavu::CLuaSandbox lua;
    lua.RunText(code);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = lua.CallGlobal("work", nullptr, 0, 1);
        total += Seconds(start, std::chrono::steady_clock::now());
        benchmark::DoNotOptimize(ok);
        lua.DropResults();
    }
    state.counters["ours/peer"] = total / double(state.iterations()) / peer;
}

void BM_LuaSandboxArithmetic(benchmark::State& state) { RunSandboxed(state, kArithmetic); }
BENCHMARK(BM_LuaSandboxArithmetic);

void BM_LuaSandboxPatterns(benchmark::State& state) { RunSandboxed(state, kPatterns); }
BENCHMARK(BM_LuaSandboxPatterns);

}  // namespace
