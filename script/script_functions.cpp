#include "script/script_functions.h"

#include <new>
#include <stdexcept>
#include <string>

#include "script/script_buffer.h"
#include "script/script_growth.h"
#include "support/lua_sandbox.h"

namespace tavu {

namespace {

// A document function that runs out of memory has thrown through its own frames only: here, with
// nothing of it left on the stack, the failure becomes a Lua error, which may pass through the
// interpreter as an exception may not.
bool GuardedCall(lua_State* L, lua_CFunction function, int* results) {
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    try {
        *results = function(L);
        return true;
    } catch (const CScriptRoomRefused&) {
    } catch (const std::bad_alloc&) {
        // Memory that no weighing foresaw: not the refusal an earlier call may have noted.
        buffer.memoryRefusal.clear();
    } catch (const std::length_error&) {
        buffer.memoryRefusal.clear();
    }
    buffer.noMemory = true;
    const std::string why = buffer.memoryRefusal.empty() ? std::string("Not enough memory") : buffer.memoryRefusal;
    lua_pushlstring(L, why.data(), why.size());
    return false;
}

}  // namespace

bool RegisterDocumentFunctions(CLuaSandbox& sandbox) {
    std::vector<luaL_Reg> all = DocumentFunctionsFirst();
    for (auto part : {ImageFunctions32(), ImageFunctions8(), ImageFunctions1(), DocumentFunctionsLast()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    sandbox.SetHostCallGuard(GuardedCall);
    return sandbox.Register(all.data(), all.size());
}

}  // namespace tavu
