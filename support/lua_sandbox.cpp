#include "support/lua_sandbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "image/file_read.h"
#include "image/time_ms.h"
#include "support/file_services.h"
#include "support/lua_guarded_libraries.h"

namespace tavu {

namespace {

TLuaClock gClock = nullptr;

uint32_t Now() { return gClock ? gClock() : GetTimeMs(); }

// The sandbox whose registered function runs now, for engine work that is not handed the state.
// Everything runs on the program's one thread; an error leaving a function is caught by the
// protected call around it, which puts the previous value back.
CLuaSandbox* gHostSandbox = nullptr;

// The hook runs every kHookStep instructions; each run counts them and checks the limits.
constexpr int kHookStep = 1000;
// Growing allocations read the clock once per this many bytes, so that one Lua instruction that
// copies a large string again and again between two runs of the hook still meets the time limit.
constexpr size_t kClockEveryBytes = size_t(1) << 20;
// Charges beyond this are taken as this, so that the count never overflows.
constexpr int64_t kLargestCharge = int64_t(1) << 40;

const char* const kTimeMessage = "the script ran too long and was stopped";
const char* const kMemoryMessage = "the script used too much memory and was stopped";
const char* const kStoppedMessage = "the script was stopped";

// What the program calls through: stack [name][arguments...]. The global is fetched here, inside
// the protected call, because a script can put a metatable on its globals that raises errors.
int CallTrampoline(lua_State* L) {
    const char* name = static_cast<const char*>(lua_touserdata(L, 1));
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

struct TRegistration {
    const luaL_Reg* functions;
    size_t count;
};

CLuaSandbox* SandboxOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<CLuaSandbox*>(ud);
}

// Each registered function is a closure of HostCall over the function itself.
int HostCall(lua_State* L) {
    const lua_CFunction function = lua_tocfunction(L, lua_upvalueindex(1));
    CLuaSandbox* outer = gHostSandbox;
    CLuaSandbox* sandbox = SandboxOf(L);
    gHostSandbox = sandbox;
    int results = 0;
    bool returned = true;
    if (const CLuaSandbox::THostCallGuard guard = sandbox->HostCallGuard()) returned = guard(L, function, &results);
    else results = function(L);
    gHostSandbox = outer;
    // A limit the function saw broken while it worked (Continue) is raised now that nothing of it
    // is left to wind up.
    CLuaSandbox::Rethrow(L);
    if (!returned) return lua_error(L);
    return results;
}

int RegisterFunctions(lua_State* L) {
    const TRegistration* r = static_cast<const TRegistration*>(lua_touserdata(L, 1));
    for (size_t i = 0; i < r->count; ++i) {
        lua_pushcfunction(L, r->functions[i].func);
        lua_pushcclosure(L, HostCall, 1);
        lua_setglobal(L, r->functions[i].name);
    }
    return 0;
}

int OpenIo(lua_State* L) {
    lua_pushcfunction(L, luaopen_io);
    lua_pushstring(L, LUA_IOLIBNAME);
    lua_call(L, 1, 0);
    lua_getglobal(L, LUA_IOLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "popen");
    return 0;
}

}  // namespace

void SetLuaClock(TLuaClock clock) { gClock = clock; }
uint32_t LuaClockMs() { return Now(); }

CLuaSandbox* CLuaSandbox::Of(lua_State* L) { return SandboxOf(L); }

void* CLuaSandbox::Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
    CLuaSandbox* s = static_cast<CLuaSandbox*>(ud);
    if (newSize == 0) {
        std::free(block);
        s->used_ -= oldSize;
        return nullptr;
    }
    // Lua takes shrinking for granted; only growth can be refused.
    if (newSize > oldSize && s->limited_) {
        const size_t grow = newSize - oldSize;
        // The limit itself is checked after a full collection (CheckLimits); here only twice the
        // limit is a hard wall, for the garbage one burst may make between two checks.
        const size_t wall = s->limits_.memory > SIZE_MAX / 2 ? SIZE_MAX : s->limits_.memory * 2;
        if (s->broken_ != kNone || grow > wall - std::min(s->used_, wall)) {
            if (s->broken_ == kNone) s->broken_ = kMemory;
            return nullptr;
        }
        s->sinceClock_ += grow;
        if (s->sinceClock_ >= kClockEveryBytes) {
            s->sinceClock_ = 0;
            if (uint32_t(Now() - s->start_) > s->limits_.milliseconds) {
                s->broken_ = kTime;
                return nullptr;
            }
            // A Cancel while one instruction builds a large string.
            if (s->stopObserver_ && !s->stopObserver_(s->stopContext_)) {
                s->broken_ = kStopped;
                return nullptr;
            }
        }
    }
    void* grown = std::realloc(block, newSize);
    if (grown) s->used_ = s->used_ - oldSize + newSize;
    return grown;
}

int CLuaSandbox::Panic(lua_State* L) {
    CLuaSandbox* s = Of(L);
    if (s && s->recovery_) std::longjmp(*s->recovery_, 1);
    // Every call the program makes that can raise an error is protected or has a recovery point;
    // should one slip through, Lua ends the process when this returns.
    return 0;
}

void CLuaSandbox::Hook(lua_State* L, lua_Debug* ar) {
    CLuaSandbox* s = Of(L);
    if (ar->event == LUA_HOOKLINE) {
        if (s->broken_ != kNone) s->RaiseBroken(L, s->broken_);
        if (s->lineObserver_ && !s->lineObserver_(s->lineContext_, ar->currentline)) s->RaiseBroken(L, kStopped);
        return;
    }
    s->steps_ += kHookStep;
    s->CheckLimits(L);
}

CLuaSandbox::EBroken CLuaSandbox::Judge() {
    if (broken_ != kNone) return broken_;
    if (steps_ > limits_.steps || uint32_t(Now() - start_) > limits_.milliseconds) {
        broken_ = kTime;
    } else if (stopObserver_ && !stopObserver_(stopContext_)) {
        broken_ = kStopped;
    } else if (used_ > limits_.memory) {
        // Garbage does not count against the script: collect first, then judge.
        limited_ = false;
        lua_gc(L_, LUA_GCCOLLECT, 0);
        limited_ = true;
        if (used_ > limits_.memory) broken_ = kMemory;
    }
    return broken_;
}

void CLuaSandbox::CheckLimits(lua_State* L) {
    if (!limited_) return;
    if (Judge() != kNone) RaiseBroken(L, broken_);
}

bool CLuaSandbox::GoesOn(int64_t units, size_t bytes) {
    if (!limited_) return true;
    steps_ += std::clamp<int64_t>(units, 0, kLargestCharge);
    if (Judge() != kNone) return false;
    if (bytes <= limits_.memory - std::min(used_, limits_.memory)) return true;
    limited_ = false;
    lua_gc(L_, LUA_GCCOLLECT, 0);
    limited_ = true;
    if (bytes <= limits_.memory - std::min(used_, limits_.memory)) return true;
    broken_ = kMemory;
    return false;
}

bool CLuaSandbox::Continue(lua_State* L, int64_t units, size_t bytes) { return Of(L)->GoesOn(units, bytes); }

bool CLuaSandbox::ContinueHostWork(int64_t units, size_t bytes) {
    return !gHostSandbox || gHostSandbox->GoesOn(units, bytes);
}

bool CLuaSandbox::HostWorkProgress(TProgressInfo) { return ContinueHostWork(0); }

void CLuaSandbox::RaiseBroken(lua_State* L, EBroken why) {
    if (broken_ == kNone) broken_ = why;
    // The message was made with the interpreter, so raising it allocates nothing.
    lua_rawgeti(L, LUA_REGISTRYINDEX, messages_[broken_]);
    lua_error(L);
    std::abort();  // lua_error does not return
}

void CLuaSandbox::ChargeWork(lua_State* L, int64_t units) {
    CLuaSandbox* s = Of(L);
    if (!s->limited_) return;
    s->steps_ += std::clamp<int64_t>(units, 0, kLargestCharge);
    s->CheckLimits(L);
}

void CLuaSandbox::ChargeMemory(lua_State* L, size_t bytes) {
    CLuaSandbox* s = Of(L);
    if (!s->GoesOn(0, bytes)) s->RaiseBroken(L, s->broken_);
}

bool CLuaSandbox::Broken(lua_State* L) {
    const CLuaSandbox* s = Of(L);
    return s->limited_ && s->broken_ != kNone;
}

void CLuaSandbox::Rethrow(lua_State* L) {
    CLuaSandbox* s = Of(L);
    if (s->limited_ && s->broken_ != kNone) s->RaiseBroken(L, s->broken_);
}

int CLuaSandbox::Setup(lua_State* L) {
    CLuaSandbox* s = static_cast<CLuaSandbox*>(lua_touserdata(L, 1));
    OpenGuardedLibraries(L);
    lua_pushcfunction(L, CallTrampoline);
    s->trampoline_ = luaL_ref(L, LUA_REGISTRYINDEX);
    const char* const texts[] = {kStoppedMessage, kTimeMessage, kMemoryMessage, kStoppedMessage};
    for (int i = 0; i < 4; ++i) {
        lua_pushstring(L, texts[i]);
        s->messages_[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return 0;
}

CLuaSandbox::CLuaSandbox(const TLuaLimits& limits) : limits_(limits) {
    L_ = lua_newstate(Allocate, this);
    if (!L_) return;
    lua_atpanic(L_, Panic);
    if (lua_cpcall(L_, Setup, this) != 0) {
        lua_close(L_);
        L_ = nullptr;
        return;
    }
    lua_sethook(L_, Hook, LUA_MASKCOUNT, kHookStep);
}

CLuaSandbox::~CLuaSandbox() {
    if (gHostSandbox == this) gHostSandbox = nullptr;
    if (!L_) return;
    // No finaliser written in Lua can exist (see the libraries), so closing ends.
    limited_ = false;
    lua_sethook(L_, nullptr, 0, 0);
    lua_close(L_);
}

bool CLuaSandbox::Register(const luaL_Reg* functions, size_t count) {
    if (!L_) return false;
    TRegistration r{functions, count};
    return lua_cpcall(L_, RegisterFunctions, &r) == 0;
}

void CLuaSandbox::SetLineObserver(TLineObserver observer, void* context) {
    lineObserver_ = observer;
    lineContext_ = context;
    if (L_) lua_sethook(L_, Hook, LUA_MASKCOUNT | (observer ? LUA_MASKLINE : 0), kHookStep);
}

void CLuaSandbox::SetStopObserver(TStopObserver observer, void* context) {
    stopObserver_ = observer;
    stopContext_ = context;
}

void CLuaSandbox::BeginLimits() {
    steps_ = 0;
    start_ = Now();
    sinceClock_ = 0;
    broken_ = kNone;
    status_ = kOk;
    error_.clear();
    limited_ = true;
}

void CLuaSandbox::EndLimits(int status) {
    limited_ = false;
    status_ = status;
    if (status == 0) return;
    if (broken_ != kNone) {
        status_ = broken_ == kMemory ? kErrorMemory : kErrorRun;
        error_ = broken_ == kTime ? kTimeMessage : broken_ == kMemory ? kMemoryMessage : kStoppedMessage;
    } else if (lua_type(L_, -1) == LUA_TSTRING || lua_type(L_, -1) == LUA_TNUMBER) {
        error_ = ResultText(-1);
    } else {
        error_ = status == kErrorMemory ? "not enough memory" : "script error";
    }
    lua_pop(L_, 1);
}

bool CLuaSandbox::Protected(int args, int results) {
    CLuaSandbox* const host = gHostSandbox;
    BeginLimits();
    const int status = lua_pcall(L_, args, results, 0);
    // A registered function left by an error does not put this back itself.
    gHostSandbox = host;
    EndLimits(status);
    return status == 0;
}

bool CLuaSandbox::LoadAndRun(const char* data, size_t size, const char* chunkName) {
    if (!L_) {
        status_ = kErrorMemory;
        error_ = "not enough memory";
        return false;
    }
    // luaL_loadbuffer would take a precompiled chunk, whose bytecode is not checked.
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        status_ = kErrorSyntax;
        error_ = "a precompiled script is not accepted";
        return false;
    }
    BeginLimits();
    const int loaded = luaL_loadbuffer(L_, data, size, chunkName);
    if (loaded != 0) {
        EndLimits(loaded);
        return false;
    }
    limited_ = false;
    if (!Protected(0, LUA_MULTRET)) return false;
    DropResults();
    return true;
}

bool CLuaSandbox::OpenFileLibrary() { return L_ && lua_cpcall(L_, OpenIo, nullptr) == 0; }

bool CLuaSandbox::RunFile(const std::string& path, const char* chunkName) {
    if (GetFileSizeByName(path) > uint64_t(kMaxLuaScriptBytes)) {
        status_ = kErrorFile;
        error_ = "the script file is too large";
        return false;
    }
    CFileRead file;
    if (!file.Load(path)) {
        status_ = kErrorFile;
        error_ = "cannot read the script file";
        return false;
    }
    return LoadAndRun(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()), chunkName);
}

bool CLuaSandbox::RunText(const std::string& text, const char* chunkName) {
    return LoadAndRun(text.data(), text.size(), chunkName);
}

bool CLuaSandbox::CallGlobal(const char* name, const double* args, int argCount, int results) {
    if (!L_) {
        status_ = kErrorMemory;
        error_ = "not enough memory";
        return false;
    }
    // Growing the stack can fail for want of memory outside any protected call; the panic then
    // comes back here instead of ending the program.
    std::jmp_buf recovery;
    recovery_ = &recovery;
    if (setjmp(recovery) != 0) {
        recovery_ = nullptr;
        lua_settop(L_, 0);
        status_ = kErrorMemory;
        error_ = "not enough memory";
        return false;
    }
    if (!lua_checkstack(L_, argCount + 2)) {
        recovery_ = nullptr;
        status_ = kErrorRun;
        error_ = "too many arguments";
        return false;
    }
    lua_rawgeti(L_, LUA_REGISTRYINDEX, trampoline_);
    lua_pushlightuserdata(L_, const_cast<char*>(name));
    for (int i = 0; i < argCount; ++i) lua_pushnumber(L_, args[i]);
    recovery_ = nullptr;
    return Protected(argCount + 1, results);
}

void CLuaSandbox::DropResults() {
    if (L_) lua_settop(L_, 0);
}

std::string CLuaSandbox::ResultText(int index) const {
    switch (lua_type(L_, index)) {
        case LUA_TSTRING: {
            size_t n = 0;
            const char* text = lua_tolstring(L_, index, &n);
            return std::string(text, n);
        }
        case LUA_TNUMBER: {
            // Formatted here: lua_tolstring would turn the number into a string in place, which
            // allocates outside a protected call.
            char text[64];
            std::snprintf(text, sizeof text, LUA_NUMBER_FMT, double(lua_tonumber(L_, index)));
            return text;
        }
        default:
            return std::string();
    }
}

}  // namespace tavu
