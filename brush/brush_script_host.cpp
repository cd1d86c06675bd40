// The host side of brush scripts: the interpreter of a stroke, the test run and the option queries
// made when a script is installed or its brush is picked, and the per-dab call of "main".
#include <lua.hpp>

#include <cstdlib>
#include <utility>

#include "brush/brush_script.h"
#include "brush/manga_brush.h"
#include "image/file_read.h"
#include "support/path_text.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

std::string gScriptFolder;

// What one interpreter may still use; the allocator's companion, freed after the state is closed.
struct TScriptLimits {
    size_t used = 0;
    int64_t steps = 0;
    // The last call ran out of instructions or memory.
    bool exhausted = false;
};

// The hook runs every kHookStep instructions.
constexpr int kHookStep = 1000;

void* LimitedAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    TScriptLimits* limits = static_cast<TScriptLimits*>(ud);
    if (newSize == 0) {
        std::free(block);
        limits->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && newSize - oldSize > kScriptMemoryLimit - limits->used) {
        limits->exhausted = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown) limits->used = limits->used - oldSize + newSize;
    return grown;
}

TScriptLimits* LimitsOf(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return static_cast<TScriptLimits*>(ud);
}

void BudgetHook(lua_State* L, lua_Debug*) {
    TScriptLimits* limits = LimitsOf(L);
    limits->steps += kHookStep;
    if (limits->steps > kScriptInstructionBudget) {
        limits->exhausted = true;
        luaL_error(L, "the script ran too long and was stopped");
    }
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// A state whose scripts can load no further code: no io, os, package or debug library, and none of
// the base functions that compile chunks (load would also take precompiled ones).
lua_State* NewScriptState() {
    TScriptLimits* limits = new TScriptLimits;
    lua_State* L = lua_newstate(LimitedAlloc, limits);
    if (!L) {
        delete limits;
        return nullptr;
    }
    OpenLibrary(L, luaopen_base, "");
    OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
    for (const char* name : {"load", "loadstring", "loadfile", "dofile"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    RegisterBrushScriptFunctions(L);
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, kHookStep);
    return L;
}

void CloseScriptState(lua_State* L) {
    TScriptLimits* limits = LimitsOf(L);
    lua_close(L);
    delete limits;
}

// The file's text as a chunk on the stack; a precompiled chunk is refused.
bool LoadScriptText(lua_State* L, const std::string& path, std::string* error) {
    CFileRead file;
    if (!file.Load(path)) {
        *error = "cannot read " + path;
        return false;
    }
    const char* data = reinterpret_cast<const char*>(file.GetData());
    const size_t size = size_t(file.GetSize());
    if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
        *error = "a precompiled script is not accepted: " + path;
        return false;
    }
    if (luaL_loadbuffer(L, data, size, "=script") != 0) {
        *error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "the script does not load";
        lua_pop(L, 1);
        return false;
    }
    return true;
}

std::string ScriptPath(const std::string& name) {
    if (name.find(kPathSeparator) != std::string::npos) return name;
    return gScriptFolder + name;
}

}  // namespace

void AssignBrushScriptFolder(const std::string& folder) { gScriptFolder = folder; }
const std::string& GetBrushScriptFolderPath() { return gScriptFolder; }

bool CMangaBrush::ProtectedCall(int32_t args, int32_t results) {
    LimitsOf(script)->steps = 0;
    LimitsOf(script)->exhausted = false;
    if (lua_pcall(script, args, results, 0) == 0) return true;
    scriptError = lua_isstring(script, -1) ? Utf8ToSjis(lua_tostring(script, -1)) : "script error";
    lua_pop(script, 1);
    return false;
}

void CMangaBrush::EndScript() {
    if (script) CloseScriptState(script);
    script = nullptr;
    scriptReady = 0;
    delete scratch32;
    delete scratch8;
    delete scratch1;
    scratch32 = nullptr;
    scratch8 = nullptr;
    scratch1 = nullptr;
}

void CMangaBrush::BeginScript(CBrushStroke& stroke) {
    EndScript();
    SetCurrentScriptBrush(this);
    scriptWidth = 1.0;
    scriptWidthMax = 1.0;
    scriptWidthMin = 0.5;
    scriptOpaque = 1.0;
    const CBrushInfo* brush = stroke.GetBrushInfo();
    for (int i = 0; i < 10; ++i) scriptParams[i] = brush ? brush->options.values[i] : 0;
    debugText.Clear();
    scriptError.clear();
    if (depth == 32 && layer32 && (mask32 || protectAlpha)) {
        scratch32 = new CImageTile32;
        scratch32->Resize(int32_t(layer32->width), int32_t(layer32->height));
    } else if (depth == 8 && layer8 && mask8) {
        scratch8 = new CImageTile8;
        scratch8->Resize(int32_t(layer8->width), int32_t(layer8->height));
    } else if (depth == 1 && layer1 && mask1) {
        scratch1 = new CImageTile1;
        scratch1->Resize(int32_t(layer1->width), int32_t(layer1->height));
    }
    script = NewScriptState();
    scriptReady = 0;
    if (!script) {
        scriptError = "Not enough memory";
        return;
    }
    const std::string path = ScriptPath(brush ? brush->programFile : std::string());
    if (path.empty()) return;
    if (!LoadScriptText(script, path, &scriptError)) return;
    if (ProtectedCall(0, LUA_MULTRET)) scriptReady = 1;
}

bool CMangaBrush::CallScriptMain(double x, double y, double pressure) {
    if (!script || !scriptReady) return false;
    lua_getglobal(script, "main");
    lua_pushnumber(script, x);
    lua_pushnumber(script, y);
    lua_pushnumber(script, pressure);
    if (!ProtectedCall(3, 1)) {
        // A script that ran out of time or memory is not called again in this stroke, which the
        // red crosses then mark; an ordinary error leaves the next dab to try again.
        if (LimitsOf(script)->exhausted) scriptReady = 0;
        return false;
    }
    lua_pop(script, 1);
    return true;
}

bool CMangaBrush::TestScript(CBrushStroke& stroke) {
    BeginScript(stroke);
    const bool ok = CallScriptMain(0.0, 0.0, 1.0);
    EndScript();
    return ok;
}

bool CMangaBrush::QueryScriptParam(CBrushStroke& stroke, int32_t index, std::string& caption, int32_t& minimum,
                                   int32_t& maximum, int32_t& value) {
    bool ok = false;
    BeginScript(stroke);
    if (scriptReady && index >= 0 && index < 10) {
        const std::string name = "param" + std::to_string(index + 1);
        lua_getglobal(script, name.c_str());
        if (ProtectedCall(0, 4)) {
            caption = lua_isstring(script, -4) ? Utf8ToSjis(lua_tostring(script, -4)) : std::string();
            minimum = RoundScriptInteger(lua_tonumber(script, -3));
            maximum = RoundScriptInteger(lua_tonumber(script, -2));
            value = RoundScriptInteger(lua_tonumber(script, -1));
            lua_pop(script, 4);
            if (maximum < minimum) std::swap(minimum, maximum);
            if (minimum < 0) minimum = 0;
            if (maximum >= 101) maximum = 100;
            ok = true;
        }
    }
    EndScript();
    return ok;
}

bool CMangaBrush::QueryUseBase(CBrushStroke& stroke, bool& flag) {
    bool ok = false;
    BeginScript(stroke);
    if (scriptReady) {
        lua_getglobal(script, "use_base");
        if (ProtectedCall(0, 1)) {
            flag = lua_toboolean(script, -1) != 0;
            lua_pop(script, 1);
            ok = true;
        }
    }
    EndScript();
    return ok;
}

void EvaluateScriptParams(CBrushInfo* brush, bool storeValues) {
    if (!brush || brush->type != CBrushInfo::kProgram) return;
    CBrushProperty& options = brush->options;
    options.count = 0;
    CBrushStroke stroke;
    stroke.SetBrushInfo(brush);
    CMangaBrush query;
    for (int32_t i = 0; i < CBrushProperty::kSlots; ++i) {
        int32_t v = 0;
        if (query.QueryScriptParam(stroke, i, options.names[i], options.minima[i], options.maxima[i], v)) {
            if (storeValues) options.values[i] = v;
            ++options.count;
        }
    }
    options.ClampValues();
    brush->useBase = false;
    bool flag = false;
    if (query.QueryUseBase(stroke, flag)) brush->useBase = flag;
}

}  // namespace tavu
