// The standard libraries as a sandboxed script gets them (see lua_sandbox.h for what is left out
// and why): opened into the state, with the functions that catch errors passing broken limits on,
// the pattern functions, string.rep and table.sort replaced by guarded ones that charge their work
// as they go, and every other library function whose work grows with its arguments charging that
// work before it runs.
#pragma once

#include <lua.hpp>

#include <cstdint>

namespace tavu {

// Run inside a protected call on a fresh state.
void OpenGuardedLibraries(lua_State* L);

// Bytes a library function copies or scans per unit of work charged (most of them go byte by
// byte through Lua's buffers).
constexpr int64_t kLuaBytesPerStep = 4;

}  // namespace tavu
