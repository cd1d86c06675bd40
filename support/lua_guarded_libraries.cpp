#include "support/lua_guarded_libraries.h"

#include <cstring>

#include "support/lua_pattern.h"
#include "support/lua_sandbox.h"

namespace tavu {

namespace {

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// Sets field name of the table at index (absolute) to nil.
void Remove(lua_State* L, int table, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, table, name);
}

void Replace(lua_State* L, int table, const char* name, lua_CFunction f) {
    lua_pushcfunction(L, f);
    lua_setfield(L, table, name);
}

// How a wrapped library function's work is judged before it runs.
enum EChargeKind : int { kChargeArguments, kChargeHeap };

int64_t TableLength(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TTABLE ? int64_t(lua_objlen(L, index)) : 0;
}

// Upvalues: the library's own function and the charge kind. The work is charged from the
// arguments (the bytes of strings, the length of tables) and then the function runs.
int ChargedCall(lua_State* L) {
    const int n = lua_gettop(L);
    int64_t units = 1;
    for (int i = 1; i <= n; ++i) {
        if (lua_type(L, i) == LUA_TSTRING) units += int64_t(lua_objlen(L, i)) / kLuaBytesPerStep;
        units += TableLength(L, i);
    }
    if (lua_tointeger(L, lua_upvalueindex(2)) == kChargeHeap) {
        // A collection walks everything the script holds.
        units += lua_gc(L, LUA_GCCOUNT, 0) * 1024 / kLuaBytesPerStep;
    }
    CLuaSandbox::ChargeWork(L, units);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    return lua_gettop(L);
}

// pcall, xpcall and coroutine.resume: the library's own function runs; a broken limit that it
// caught is raised again.
int RethrowingCall(lua_State* L) {
    CLuaSandbox::ChargeWork(L, 1);
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, n, LUA_MULTRET);
    CLuaSandbox::Rethrow(L);
    return lua_gettop(L);
}

// The handler xpcall is given, around the script's own. An error raised by the hook reaches the
// handler while the hooks are still off, so a handler that loops could not be stopped: for a
// broken limit the script's handler is not called at all.
int GuardedHandler(lua_State* L) {
    if (CLuaSandbox::Broken(L)) return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int GuardedXpcall(lua_State* L) {
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, GuardedHandler, 1);
    lua_replace(L, 2);
    return RethrowingCall(L);
}

void Wrap(lua_State* L, int table, const char* name, lua_CFunction wrapper, int kind = kChargeArguments) {
    lua_getfield(L, table, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushinteger(L, kind);
    lua_pushcclosure(L, wrapper, 2);
    lua_setfield(L, table, name);
}

// string.rep: the size is known before anything is built, so it is checked against the memory
// limit first; the copies double up instead of going one byte at a time.
int GuardedRep(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const lua_Integer n = luaL_checkinteger(L, 2);
    if (n <= 0 || length == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    if (uint64_t(n) > uint64_t(SIZE_MAX / 4) / length) {
        // Far past any memory limit: refused as one.
        CLuaSandbox::ChargeMemory(L, SIZE_MAX / 2);
        return luaL_error(L, "resulting string too large");
    }
    const size_t total = length * size_t(n);
    // The block it is built in; the copy that becomes the string is garbage-collected with it,
    // within the room the limits keep for garbage.
    CLuaSandbox::ChargeMemory(L, total);
    CLuaSandbox::ChargeWork(L, int64_t(total) / kLuaBytesPerStep + 1);
    char* block = static_cast<char*>(lua_newuserdata(L, total));
    std::memcpy(block, s, length);
    size_t done = length;
    while (done < total) {
        const size_t part = done < total - done ? done : total - done;
        std::memcpy(block + done, block, part);
        done += part;
    }
    lua_pushlstring(L, block, total);
    return 1;
}

// table.maxn walks every key of the table; here the walk is charged as it goes.
int GuardedMaxn(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_Number largest = 0;
    int64_t pending = 0;
    lua_pushnil(L);
    while (lua_next(L, 1)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TNUMBER) {
            const lua_Number v = lua_tonumber(L, -1);
            if (v > largest) largest = v;
        }
        if (++pending == 1024) {
            CLuaSandbox::ChargeWork(L, pending);
            pending = 0;
        }
    }
    CLuaSandbox::ChargeWork(L, pending);
    lua_pushnumber(L, largest);
    return 1;
}

// table.sort, Lua 5.1's quicksort step for step, with every comparison charged as it is made: the
// library's own sort runs in C from start to end, so neither the limits nor a Cancel would reach a
// long one, and crafted data make it quadratic. Stack: [table][comparator or nil].
struct TSort {
    lua_State* L;
    int64_t pending = 0;

    // a < b for the values at the two stack indexes (negative, from the top).
    bool Less(int a, int b) {
        if (++pending == 1024) {
            CLuaSandbox::ChargeWork(L, pending);
            pending = 0;
        }
        if (lua_isnil(L, 2)) return lua_lessthan(L, a, b) != 0;
        lua_pushvalue(L, 2);
        lua_pushvalue(L, a - 1);
        lua_pushvalue(L, b - 2);
        lua_call(L, 2, 1);
        const bool less = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return less;
    }
    // Stores the top value at i and the one below it at j.
    void Set2(int i, int j) {
        lua_rawseti(L, 1, i);
        lua_rawseti(L, 1, j);
    }
    void Sort(int l, int u) {
        while (l < u) {
            lua_rawgeti(L, 1, l);
            lua_rawgeti(L, 1, u);
            if (Less(-1, -2)) {
                Set2(l, u);
            } else {
                lua_pop(L, 2);
            }
            if (u - l == 1) break;
            int i = l + (u - l) / 2;
            lua_rawgeti(L, 1, i);
            lua_rawgeti(L, 1, l);
            if (Less(-2, -1)) {
                Set2(i, l);
            } else {
                lua_pop(L, 1);
                lua_rawgeti(L, 1, u);
                if (Less(-1, -2)) {
                    Set2(i, u);
                } else {
                    lua_pop(L, 2);
                }
            }
            if (u - l == 2) break;
            // The pivot goes to u - 1; a[l] <= P == a[u - 1] <= a[u].
            lua_rawgeti(L, 1, i);
            lua_pushvalue(L, -1);
            lua_rawgeti(L, 1, u - 1);
            Set2(i, u - 1);
            i = l;
            int j = u - 1;
            for (;;) {
                while (lua_rawgeti(L, 1, ++i), Less(-1, -2)) {
                    if (i > u) luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                while (lua_rawgeti(L, 1, --j), Less(-3, -1)) {
                    if (j < l) luaL_error(L, "invalid order function for sorting");
                    lua_pop(L, 1);
                }
                if (j < i) {
                    lua_pop(L, 3);
                    break;
                }
                Set2(i, j);
            }
            lua_rawgeti(L, 1, u - 1);
            lua_rawgeti(L, 1, i);
            Set2(u - 1, i);
            // The smaller part is sorted by a call, the larger one by the loop, so the depth stays
            // below the logarithm of the length.
            if (i - l < u - i) {
                j = l;
                i = i - 1;
                l = i + 2;
            } else {
                j = i + 1;
                i = u;
                u = j - 2;
            }
            Sort(j, i);
        }
    }
};

int GuardedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const int n = int(lua_objlen(L, 1));
    luaL_checkstack(L, 40, "");
    if (!lua_isnone(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    TSort sort{L};
    sort.Sort(1, n);
    CLuaSandbox::ChargeWork(L, sort.pending);
    return 0;
}

}  // namespace

void OpenGuardedLibraries(lua_State* L) {
    // The base library brings the coroutine table with it.
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);

    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const int globals = lua_gettop(L);
    // Loading further code: load would also take precompiled chunks.
    for (const char* name : {"load", "loadstring", "loadfile", "dofile", "require", "module"}) Remove(L, globals, name);
    // newproxy is the one way a script makes an object with a finaliser, and finalisers run without
    // the hooks, so a loop in one would hang the closing of the interpreter. (Lua 5.1 never runs
    // the __gc of a table.)
    Remove(L, globals, "newproxy");
    Wrap(L, globals, "pcall", RethrowingCall);
    Wrap(L, globals, "xpcall", GuardedXpcall);
    for (const char* name : {"tostring", "tonumber", "unpack", "select", "print"}) Wrap(L, globals, name, ChargedCall);
    Wrap(L, globals, "collectgarbage", ChargedCall, kChargeHeap);

    lua_getglobal(L, "coroutine");
    Wrap(L, lua_gettop(L), "resume", RethrowingCall);
    lua_pop(L, 1);

    lua_getglobal(L, LUA_STRLIBNAME);
    const int string = lua_gettop(L);
    Remove(L, string, "dump");
    Replace(L, string, "find", GuardedStringFind);
    Replace(L, string, "match", GuardedStringMatch);
    Replace(L, string, "gmatch", GuardedStringGmatch);
    Replace(L, string, "gsub", GuardedStringGsub);
    Replace(L, string, "rep", GuardedRep);
    // gfind, 5.0's name of gmatch, where the library still has it.
    lua_getfield(L, string, "gfind");
    const bool gfind = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (gfind) Replace(L, string, "gfind", GuardedStringGmatch);
    for (const char* name : {"byte", "char", "format", "lower", "upper", "reverse", "sub"})
        Wrap(L, string, name, ChargedCall);
    lua_pop(L, 1);

    lua_getglobal(L, LUA_TABLIBNAME);
    const int table = lua_gettop(L);
    for (const char* name : {"concat", "insert", "remove", "foreach", "foreachi"}) Wrap(L, table, name, ChargedCall);
    Replace(L, table, "sort", GuardedSort);
    Replace(L, table, "maxn", GuardedMaxn);
    lua_pop(L, 2);
}

}  // namespace tavu
