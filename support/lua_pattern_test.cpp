/*
 * Compares two interpreters by running the same generated Lua chunk in each and checking that the
 * text left in its global r is identical. The chunk wraps an expression in pcall and flattens what
 * comes back into type:value pairs, so a raised error is compared as data like an ordinary result.
 * A second test skips the comparison, because the bounds on nesting and length have to make a
 * script fail, and reads the sandbox's own error instead.
 */
#include "support/lua_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "support/lua_sandbox.h"

namespace tavu {
namespace {

// Every expression is evaluated by the guarded functions of a sandbox and by Lua's own string
// library in a plain interpreter; the results (values, types and error messages) must agree.
const char* const kPrelude = R"(
    local function pack(...)
        local out = {}
        for i = 1, select('#', ...) do
            local v = select(i, ...)
            out[i] = type(v) .. ':' .. tostring(v)
        end
        return table.concat(out, ',')
    end
    local function gm(s, p)
        local out = {}
        for a, b in string.gmatch(s, p) do out[#out + 1] = pack(a, b) end
        return table.concat(out, ';')
    end
    r = pack(pcall(function() return )";

// Runs the chunk in a stock interpreter with no limits and returns the text of r. The prefix
// "failed: " marks a chunk that did not compile or raised outside its own pcall; errors of the
// tested expression do not come this way, since they are already inside r.
std::string Reference(const std::string& code) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string result;
    // The chunk name must be the same as in Guarded, because Lua puts it with the line number in
    // front of error messages and those are compared too. Whichever of the two calls fails leaves
    // its message on top of the stack.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=t") == 0 && lua_pcall(L, 0, 0, 0) == 0) {
        lua_getglobal(L, "r");
        size_t n = 0;
        // The bytes belong to the interpreter, so they are copied before lua_close frees them; the
        // explicit length keeps a result with a zero byte whole.
        if (const char* text = lua_tolstring(L, -1, &n)) result.assign(text, n);
    } else {
        result = std::string("failed: ") + lua_tostring(L, -1);
    }
    lua_close(L);
    return result;
}

// Counterpart of Reference for the sandbox, with the same chunk name and failure prefix so that
// the two strings can be compared directly.
std::string Guarded(const std::string& code) {
    CLuaSandbox lua;
    if (!lua.RunText(code, "=t")) return "failed: " + lua.Error();
    // RunText has already dropped the chunk's results, so r is fetched as a global and popped
    // again once ResultText has copied it.
    lua_getglobal(lua.State(), "r");
    std::string result = lua.ResultText(-1);
    lua_pop(lua.State(), 1);
    return result;
}

TEST(LuaPattern, MatchesLikeLuasOwnStringLibrary) {
    // Backslashes are doubled so that Lua's lexer, not the C++ compiler, turns \0 into a zero
    // byte; a real one here would cut the const char* short.
    const char* const cases[] = {
        // find: plain and pattern searches, starts, anchors.
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'l+')",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'l', -100)",
        "string.find('hello', '', 10)",
        "string.find('hello', '', 6)",
        "string.find('a.b', '.', 1, true)",
        "string.find('a.b', '%.')",
        "string.find('a+b', '+', 1, true)",
        "string.find('hello', '^h')",
        "string.find('hello', '^e')",
        "string.find('hello', 'xyz', 1, true)",
        "string.find('aXb', '%u')",
        "string.find('abc', '(b)(c)')",
        "string.find('a\\0b', '\\0', 1, true)",
        // match: captures, position captures, classes, sets, balances, frontiers, back references.
        "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.match('  trim  ', '^%s*(.-)%s*$')",
        "string.match('abc', '()b()')",
        "string.match('THE (quick) fox', '%((%a+)%)')",
        "string.match('f(a(b)c)d', '%b()')",
        "string.match('f(a(b c)d', '%b()')",
        "string.match('THE (quick) fox', '%f[%a]%a+', 5)",
        "string.match('hello', '(l)%1')",
        "string.match('x = 10, y = 20', 'y = (%d+)')",
        "string.match('abc1', '[^%a]')",
        "string.match('a-z]x', '[a%-z%]]+')",
        "string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')",
        "string.match('hello', '.-(l+)(.*)')",
        "string.match('[[x]]', '%[(%b[])%]')",
        "string.match('end$', 'd%$')",
        "string.match('a$b', 'a$b')",
        "string.match('\\0ab', '%z(a)')",
        "string.match('\\200\\201B', '%a+')",
        "string.match('x\\t\\n y', '%s+')",
        "string.match('Ab9_!', '[%w_]+')",
        "string.match('0x1F', '0x(%x+)')",
        "string.match('aaa', 'a-b')",
        "string.match('aaab', 'a-b')",
        "string.match('aaa', '^(a*)$')",
        "string.match('abc', 'a?b?c?d?')",
        "string.match('', '.*')",
        "string.match('THE END', '%f[%w]%w+$')",
        "string.match('a,b;c', '[,;]')",
        "string.match('zz', '[a-]')",
        "string.match('-', '[a-]')",
        "string.match('^x', '[%^]x')",
        "string.match('^x', '^^x')",
        // gsub: strings with captures and escapes, tables, functions, limits and anchors.
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello', 'l', '%0%0')",
        "string.gsub('abc', '%w', '%%')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('abc', '', '-')",
        "string.gsub('hello', 'l', 'L', 1)",
        "string.gsub('abc', '^a', 'x')",
        "string.gsub('aaa', '^a', 'x')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'Bob', age = 3})",
        "string.gsub('abc', '%w', function(c) return c:upper() .. '.' end)",
        "string.gsub('abc', '%w', function(c) if c == 'b' then return false end return 'x' end)",
        "string.gsub('a b', '%s', 5)",
        "string.gsub('abc', 'b', 'x%')",
        "string.gsub('abc', '()', '%1')",
        // gmatch.
        "gm('one two three', '%a+')",
        "gm('k1=v1, k2=v2', '(%w+)=(%w+)')",
        "gm('abc', '')",
        "gm('aaa', 'a*')",
        "gm('^a^a', '^a')",
        // Errors, with the same messages.
        "string.find('a', '[a')",
        "string.find('a', '%')",
        "string.find('a', '(a')",
        "string.find('a', 'a)')",
        "string.find('a', '%1')",
        "string.find('a', '%0')",
        "string.find('a', '%b')",
        "string.find('a', '%fx')",
        "string.gsub('abc', '(a)', '%2')",
        "string.gsub('abc', 'a', true)",
        "string.gsub('abc', 'a', function() return {} end)",
        "string.match('abc', '()a', 1)",
        "string.find(nil, 'a')",
    };
    for (const char* expression : cases) {
        // The expression lands inside the function given to pcall and the suffix closes the
        // prelude's open brackets. For string.find('hello world', 'o w') both sides give
        // "boolean:true,number:5,number:7".
        const std::string code = std::string(kPrelude) + expression + " end))\n";
        EXPECT_EQ(Guarded(code), Reference(code)) << expression;
    }
}

// The 300 letters outnumber the optional items, so each item can take a letter and nest the next
// one deeper. The gmatch case never calls the iterator, so its pattern has to be refused by the
// gmatch call itself.
TEST(LuaPattern, NestingAndLengthAreBounded) {
    const struct {
        std::string expression;
        const char* error;
    } cases[] = {
        // One item of nesting too many: refused before the C stack can run out.
        {"string.find(string.rep('a', 300), string.rep('a?', " + std::to_string(kMaxLuaPatternDepth) + "))",
         "pattern too complex"},
        {"string.find('aaa', string.rep('a?', 400000))", "pattern too long"},
        {"string.gmatch('aaa', string.rep('a', " + std::to_string(kMaxLuaPatternBytes + 1) + "))", "pattern too long"},
    };
    for (const auto& c : cases) {
        CLuaSandbox lua;
        // The call stands as a statement of its own with no pcall around it, so its error ends the
        // chunk and reaches Error().
        EXPECT_FALSE(lua.RunText(c.expression + " x = 1")) << c.expression;
        // Looks for the text anywhere in the message, so a script position in front of it does not
        // matter.
        EXPECT_NE(lua.Error().find(c.error), std::string::npos) << lua.Error();
    }
    // Just within the depth, the same pattern matches.
    CLuaSandbox lua;
    // The assert turns a wrong start position into a failed run, so RunText covers both a refusal
    // and a wrong match.
    EXPECT_TRUE(lua.RunText("assert(string.find(string.rep('a', 300), string.rep('a?', " +
                            std::to_string(kMaxLuaPatternDepth - 2) + ")) == 1)"))
        << lua.Error();
}

}  // namespace
}  // namespace tavu
