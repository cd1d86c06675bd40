// The host side of brush scripts: the interpreter of a stroke, the test run and the option queries
// made when a script is installed or its brush is picked, and the per-dab call of "main". Every
// interpreter is a CLuaSandbox: the script runs protected and within its limits, whatever it does.
#include <algorithm>
#include <utility>

#include "brush/brush_script.h"
#include "brush/manga_brush.h"
#include "support/lua_sandbox.h"
#include "support/path_text.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

std::string gScriptFolder;

TLuaLimits StrokeLimits() {
    TLuaLimits limits;
    limits.steps = kScriptInstructionBudget;
    limits.memory = kScriptMemoryLimit;
    limits.milliseconds = kScriptCallMilliseconds;
    return limits;
}

// The queries run the top level eleven times per brush, also while a brush set is read at start;
// a script's top level and its option functions are meant to be cheap.
TLuaLimits QueryLimits() {
    TLuaLimits limits = StrokeLimits();
    limits.steps = kScriptQueryBudget;
    limits.milliseconds = kScriptQueryMilliseconds;
    return limits;
}

std::string ScriptPath(const std::string& name) {
    if (name.find(kPathSeparator) != std::string::npos) return name;
    return gScriptFolder + name;
}

}  // namespace

void AssignBrushScriptFolder(const std::string& folder) { gScriptFolder = folder; }
const std::string& GetBrushScriptFolderPath() { return gScriptFolder; }

void CMangaBrush::AppendScriptDebugLine(const char* text, size_t length) {
    if (debugText.GetSize() >= kScriptDebugTextLimit) return;
    const size_t room = size_t(kScriptDebugTextLimit - debugText.GetSize());
    debugText.Append(text, int64_t(std::min(length, room)));
    debugText.Append("\r\n", 2);
}

void CMangaBrush::NoteScriptFailure() {
    scriptError = Utf8ToSjis(script->Error());
    if (!script->LimitBroken()) return;
    scriptStopped = true;
    // Said where a script's own messages go ("bs_debug.txt"), even when its own text filled it.
    debugText.Append(scriptError.data(), int64_t(scriptError.size()));
    debugText.Append("\r\n", 2);
}

void CMangaBrush::EndScript() {
    delete script;
    script = nullptr;
    scriptReady = 0;
    delete scratch32;
    delete scratch8;
    delete scratch1;
    scratch32 = nullptr;
    scratch8 = nullptr;
    scratch1 = nullptr;
}

void CMangaBrush::BeginScript(CBrushStroke& stroke) { OpenScript(stroke, StrokeLimits()); }

void CMangaBrush::OpenScript(CBrushStroke& stroke, const TLuaLimits& limits) {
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
    scriptStopped = false;
    scriptTime = 0;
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
    script = new CLuaSandbox(limits);
    scriptReady = 0;
    if (!script->IsOpen() || !RegisterBrushScriptFunctions(*script)) {
        scriptError = "Not enough memory";
        return;
    }
    const std::string path = ScriptPath(brush ? brush->programFile : std::string());
    if (path.empty()) return;
    const uint32_t start = LuaClockMs();
    const bool ran = script->RunFile(path);
    scriptTime = LuaClockMs() - start;
    if (ran) {
        scriptReady = 1;
    } else {
        NoteScriptFailure();
    }
}

bool CMangaBrush::CallScriptMain(double x, double y, double pressure) {
    if (!script || !scriptReady) return false;
    // Each call gets what is left of the stroke's time, at most the limit of one call; the call
    // that uses up the stroke's time is stopped as too long, and so is the script.
    const uint32_t left = scriptTime < kScriptStrokeMilliseconds ? kScriptStrokeMilliseconds - scriptTime : 0;
    script->SetTimeLimit(std::min(left, kScriptCallMilliseconds));
    const double args[3] = {x, y, pressure};
    const uint32_t start = LuaClockMs();
    const bool called = script->CallGlobal("main", args, 3, 1);
    scriptTime += LuaClockMs() - start;
    if (!called) {
        NoteScriptFailure();
        // A script that broke a limit is not called again in this stroke, which the red crosses
        // then mark; an ordinary error leaves the next dab to try again.
        if (scriptStopped) scriptReady = 0;
        return false;
    }
    script->DropResults();
    return true;
}

bool CMangaBrush::RunScriptText(const std::string& text) {
    if (!script) return false;
    if (script->RunText(text)) return true;
    NoteScriptFailure();
    return false;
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
    OpenScript(stroke, QueryLimits());
    if (scriptReady && index >= 0 && index < 10) {
        const std::string name = "param" + std::to_string(index + 1);
        if (script->CallGlobal(name.c_str(), nullptr, 0, 4)) {
            lua_State* L = script->State();
            caption = Utf8ToSjis(script->ResultText(-4));
            minimum = RoundScriptInteger(lua_tonumber(L, -3));
            maximum = RoundScriptInteger(lua_tonumber(L, -2));
            value = RoundScriptInteger(lua_tonumber(L, -1));
            script->DropResults();
            if (maximum < minimum) std::swap(minimum, maximum);
            if (minimum < 0) minimum = 0;
            if (maximum >= 101) maximum = 100;
            ok = true;
        } else {
            NoteScriptFailure();
        }
    }
    EndScript();
    return ok;
}

bool CMangaBrush::QueryUseBase(CBrushStroke& stroke, bool& flag) {
    bool ok = false;
    OpenScript(stroke, QueryLimits());
    if (scriptReady) {
        if (script->CallGlobal("use_base", nullptr, 0, 1)) {
            flag = lua_toboolean(script->State(), -1) != 0;
            script->DropResults();
            ok = true;
        } else {
            NoteScriptFailure();
        }
    }
    EndScript();
    return ok;
}

bool EvaluateScriptParams(CBrushInfo* brush, bool storeValues) {
    if (!brush || brush->type != CBrushInfo::kProgram) return true;
    CBrushProperty& options = brush->options;
    options.count = 0;
    CBrushStroke stroke;
    stroke.SetBrushInfo(brush);
    CMangaBrush query;
    bool withinLimits = true;
    for (int32_t i = 0; i < CBrushProperty::kSlots; ++i) {
        int32_t v = 0;
        if (query.QueryScriptParam(stroke, i, options.names[i], options.minima[i], options.maxima[i], v)) {
            if (storeValues) options.values[i] = v;
            ++options.count;
        }
        // A script that broke a limit once is asked nothing more: its top level runs in every
        // query, and each query would cost the whole budget again.
        if (query.scriptStopped) {
            withinLimits = false;
            break;
        }
    }
    options.ClampValues();
    brush->useBase = false;
    bool flag = false;
    if (withinLimits && query.QueryUseBase(stroke, flag)) brush->useBase = flag;
    return withinLimits && !query.scriptStopped;
}

}  // namespace tavu
