// The standard libraries as a sandboxed script gets them (see lua_sandbox.h for what is left out
// and why): opened into the state, with the functions that catch errors passing broken limits on,
// the pattern functions and string.rep replaced by guarded ones, and every library function whose
// work grows with its arguments charging that work before it runs.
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
