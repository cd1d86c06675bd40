// Fuzz target of the Lua sandbox: the input is the text of a script, run as a brush script is (its
// top level, then its function "main"), within small limits. Whatever the script does, the
// sandbox must neither crash nor hang: the pattern functions, the guarded libraries, the limits and
// the closing of the interpreter are what is exercised.
//
// Built with the rest of the fuzz targets; it needs sorvel_core and Lua 5.1.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/lua_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    tavu::TLuaLimits limits;
    limits.steps = 200000;
    limits.memory = size_t(16) << 20;
    limits.milliseconds = 2000;
    tavu::CLuaSandbox lua(limits);
    lua.RunText(std::string(reinterpret_cast<const char*>(data), size));
    const double args[3] = {10.0, 20.0, 0.5};
    if (lua.CallGlobal("main", args, 3, 1)) lua.DropResults();
    return 0;
}
