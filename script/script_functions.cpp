#include "script/script_functions.h"

#include <new>
#include <stdexcept>

#include "script/script_buffer.h"
#include "support/lua_sandbox.h"

namespace tavu {

namespace {

// A document function that runs out of memory has thrown through its own frames only: here, with
// nothing of it left on the stack, the failure becomes a Lua error, which may pass through the
// interpreter as an exception may not.
bool CallDocumentFunction(lua_State* L, lua_CFunction function, int* results) {
    try {
        *results = function(L);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    GetScriptBuffer().noMemory = true;
    return false;
}

int GuardedDocumentFunction(lua_State* L) {
    const auto function = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(1)));
    int results = 0;
    if (CallDocumentFunction(L, function, &results)) return results;
    lua_pushstring(L, "Not enough memory");
    return lua_error(L);
}

struct TRegistration {
    const std::vector<luaL_Reg>* functions;
};

int RegisterGuarded(lua_State* L) {
    const auto* r = static_cast<const TRegistration*>(lua_touserdata(L, 1));
    for (const luaL_Reg& entry : *r->functions) {
        lua_pushlightuserdata(L, reinterpret_cast<void*>(entry.func));
        lua_pushcclosure(L, GuardedDocumentFunction, 1);
        lua_setglobal(L, entry.name);
    }
    return 0;
}

}  // namespace

bool RegisterDocumentFunctions(CLuaSandbox& sandbox) {
    std::vector<luaL_Reg> all = DocumentFunctionsFirst();
    for (auto part : {ImageFunctions32(), ImageFunctions8(), ImageFunctions1(), DocumentFunctionsLast()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    if (!sandbox.IsOpen()) return false;
    TRegistration registration{&all};
    return lua_cpcall(sandbox.State(), RegisterGuarded, &registration) == 0;
}

}  // namespace tavu
