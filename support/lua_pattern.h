// string.find, string.match, string.gmatch and string.gsub for sandboxed scripts: Lua 5.1's
// patterns and results, matched by our own matcher, which charges its steps to the script's budget
// (so exponential backtracking meets the time limit), refuses patterns longer than
// kMaxLuaPatternBytes and stops at kMaxLuaPatternDepth nested items ("pattern too complex"), so
// that the matcher's recursion cannot overflow the C stack. Character classes are those of the C
// locale, whatever the program's locale.
#pragma once

#include <lua.hpp>

#include <cstddef>

namespace tavu {

constexpr size_t kMaxLuaPatternBytes = 65536;
// Lua 5.2 and later stop at the same depth.
constexpr int kMaxLuaPatternDepth = 200;

int GuardedStringFind(lua_State* L);
int GuardedStringMatch(lua_State* L);
int GuardedStringGmatch(lua_State* L);
int GuardedStringGsub(lua_State* L);

}  // namespace tavu
