// The one way the program runs Lua: an interpreter for scripts that someone else wrote, held inside
// limits of time, work and memory that the script cannot escape.
//
// - Only text is loaded (a precompiled chunk is refused), and the script gets the base, coroutine,
//   math, string and table libraries without the functions that load further code (load,
//   loadstring, loadfile, dofile, require), without string.dump, and without newproxy, the only way a
//   script could make an object with a finaliser: finalisers run with the hooks off, so one that
//   loops would hang the closing of the interpreter. No io, os, package or debug library.
// - Every call from the program into the script is protected and runs under a budget of steps (Lua
//   instructions plus the work that library and host functions do in C), a wall-clock limit and a
//   memory limit. Once a limit is broken it stays broken until the call returns: the error it raises
//   cannot be caught by pcall, xpcall or coroutine.resume, and the hook raises it again at every
//   check, so a script that catches it still stops.
// - The string library's pattern functions are our own (lua_pattern.cpp), with the same patterns
//   but bounded backtracking and depth, and the library functions whose work grows with their
//   arguments charge that work to the budget.
// - The memory limit counts what the script holds after a full collection: garbage not yet
//   collected does not make a script fail.
// - A stop observer (the progress window's Cancel) is asked at every check of the limits, so it
//   reaches a script inside a long library or program function as well as between its lines.
// - Functions the program registers whose work runs long in C look at the limits as they go
//   (Continue, HostWorkProgress) and wind up once one is broken; the broken limit is raised when
//   they return, so a single call ends soon after the limit or the stop.
#pragma once

#include <lua.hpp>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <string>

#include "image/progress.h"

namespace tavu {

struct TLuaLimits {
    // Steps of one call: one per Lua instruction, and what functions working in C charge.
    int64_t steps = 20000000;
    // Bytes the interpreter may hold once its garbage is collected.
    size_t memory = size_t(64) << 20;
    // Wall-clock time of one call.
    uint32_t milliseconds = 2000;
};

// The millisecond clock the limits read; null puts the program's monotonic clock back. Tests give
// their own so that no test waits on the wall clock.
using TLuaClock = uint32_t (*)();
void SetLuaClock(TLuaClock clock);
// What that clock reads now.
uint32_t LuaClockMs();

// Largest script file that is loaded.
constexpr int64_t kMaxLuaScriptBytes = int64_t(16) << 20;

class CLuaSandbox {
public:
    // Why a load or call failed, as the status codes of the Lua interface.
    enum : int { kOk = 0, kErrorRun = LUA_ERRRUN, kErrorSyntax = LUA_ERRSYNTAX, kErrorMemory = LUA_ERRMEM,
                 kErrorFile = LUA_ERRFILE };

    explicit CLuaSandbox(const TLuaLimits& limits = TLuaLimits());
    ~CLuaSandbox();
    CLuaSandbox(const CLuaSandbox&) = delete;
    CLuaSandbox& operator=(const CLuaSandbox&) = delete;

    // False when the interpreter could not be made (no memory); every other call then fails.
    bool IsOpen() const { return L_ != nullptr; }
    // For reading results and for the functions the program registers; the program never calls
    // anything that can raise a Lua error on it outside a function it registered.
    lua_State* State() const { return L_; }

    // The wall-clock limit of the loads and calls that follow.
    void SetTimeLimit(uint32_t milliseconds) { limits_.milliseconds = milliseconds; }

    // Makes the functions globals of the script. Done before any script runs; false on failure.
    // Each is called through a wrapper that raises, as the function returns, a limit that broke
    // while it ran (see Continue).
    bool Register(const luaL_Reg* functions, size_t count);
    // Runs each registered function in place of the wrapper calling it directly, so that the host
    // can stop its own failures (a C++ exception may not pass through the interpreter): true with
    // *results set when the function returned; false with the error's message pushed when it
    // failed, which the wrapper then raises, its own state put back.
    using THostCallGuard = bool (*)(lua_State* L, lua_CFunction function, int* results);
    void SetHostCallGuard(THostCallGuard guard) { hostCallGuard_ = guard; }
    THostCallGuard HostCallGuard() const { return hostCallGuard_; }

    // Loads the text file at path (Shift-JIS) and runs its top level with no arguments. chunkName
    // is what error messages call it ("@name" puts the name before the line number).
    bool RunFile(const std::string& path, const char* chunkName = "=script");

    // Opens the io library for the scripts that the user allowed to read and write files, without
    // io.popen: the permission is for files, not for running programs. Done before any script
    // runs; false on failure.
    bool OpenFileLibrary();
    // The same for text in memory; chunkName is what error messages call it.
    bool RunText(const std::string& text, const char* chunkName = "=script");

    // Calls the global function name with the numbers as its arguments, protected and within the
    // limits; its results (exactly results of them) stay on the stack for the program to read.
    // False, leaving nothing, when the global is not a function, the call failed or broke a limit.
    bool CallGlobal(const char* name, const double* args, int argCount, int results);
    // Drops whatever the last call left on the stack.
    void DropResults();
    // A result of the last call as text: a string as it is, a number in Lua's format, anything
    // else empty. index as in the Lua interface (negative from the top).
    std::string ResultText(int index) const;

    // How the last load or call ended (kOk when it succeeded), and its message (UTF-8; empty after
    // success).
    int Status() const { return status_; }
    const std::string& Error() const { return error_; }
    // The last load or call was stopped by a limit.
    bool LimitBroken() const { return broken_ != kNone; }

    // Called before each new line of Lua code runs (line is the line number); answering false stops
    // the script as a broken limit does, with the message "stopped". Null removes it.
    using TLineObserver = bool (*)(void* context, int line);
    void SetLineObserver(TLineObserver observer, void* context);
    // Asked at every check of the limits: every 1000 instructions, whenever a library or program
    // function charges its work or polls, and once per megabyte a single instruction allocates.
    // Answering false stops the script as a broken limit does, with the message "stopped". It is
    // called often, so it keeps its own pace, and it must not use the interpreter. Null removes it.
    using TStopObserver = bool (*)(void* context);
    void SetStopObserver(TStopObserver observer, void* context);

    // For functions the program registers and for the guarded libraries. Each checks the limits of
    // the call in progress and, when one is broken, raises the limit's error and does not return,
    // so the caller must hold nothing that needs a destructor. Outside a load or call they do
    // nothing.
    // Charges units of work (one unit is about one Lua instruction).
    static void ChargeWork(lua_State* L, int64_t units);
    // Makes sure bytes more may be held, collecting the garbage first when needed.
    static void ChargeMemory(lua_State* L, size_t bytes);
    // Raises the broken limit again, if one is: for the functions that catch errors.
    static void Rethrow(lua_State* L);
    // A limit of the call in progress is broken.
    static bool Broken(lua_State* L);

    // For registered functions whose work runs long in C and that hold objects with destructors,
    // by rows or tiles as they go: charges units of work and makes sure bytes more may be held,
    // checking the limits and the stop observer as ChargeWork does, but answers false instead of
    // raising once a limit is broken (it stays broken). The function then stops its work and
    // returns, and the wrapper of Register raises the limit. True outside a load or call.
    static bool Continue(lua_State* L, int64_t units, size_t bytes = 0);
    // The same for the registered function running now, for code that is not handed the state;
    // true when none runs within the limits of a call.
    static bool ContinueHostWork(int64_t units, size_t bytes = 0);
    // A progress callback for the engine's long operations that a registered function runs (they
    // report per row, paced): it answers ContinueHostWork(0), so a broken limit or a stop ends the
    // operation at its next report.
    static bool HostWorkProgress(TProgressInfo info);

private:
    enum EBroken : uint8_t { kNone, kTime, kMemory, kStopped };

    static void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize);
    static int Panic(lua_State* L);
    static void Hook(lua_State* L, lua_Debug* ar);
    static int Setup(lua_State* L);
    static CLuaSandbox* Of(lua_State* L);

    // Judges the limits of the call in progress and the stop observer; the broken limit (kNone
    // while none is), which then stays broken.
    EBroken Judge();
    // Checks the limits of the call in progress; raises when one is broken.
    void CheckLimits(lua_State* L);
    bool GoesOn(int64_t units, size_t bytes);
    [[noreturn]] void RaiseBroken(lua_State* L, EBroken why);
    void BeginLimits();
    void EndLimits(int status);
    // Runs the function below its args on the stack within the limits; fills status and error.
    bool Protected(int args, int results);
    bool LoadAndRun(const char* data, size_t size, const char* chunkName);

    lua_State* L_ = nullptr;
    TLuaLimits limits_;
    size_t used_ = 0;
    // Allocation stays unlimited outside loads and calls (the program's own few pushes) and while
    // the interpreter closes.
    bool limited_ = false;
    int64_t steps_ = 0;
    uint32_t start_ = 0;
    size_t sinceClock_ = 0;
    EBroken broken_ = kNone;
    int status_ = kOk;
    std::string error_;
    // Registry references: the call trampoline and the message of each broken limit.
    int trampoline_ = LUA_NOREF;
    int messages_[4] = {LUA_NOREF, LUA_NOREF, LUA_NOREF, LUA_NOREF};
    TLineObserver lineObserver_ = nullptr;
    void* lineContext_ = nullptr;
    TStopObserver stopObserver_ = nullptr;
    void* stopContext_ = nullptr;
    THostCallGuard hostCallGuard_ = nullptr;
    // Where a panic of the interpreter goes: the program's unprotected pushes before a call.
    std::jmp_buf* recovery_ = nullptr;
};

}  // namespace tavu
