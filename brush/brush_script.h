// Brush scripts: Lua files whose function "main" draws each dab of a script brush through the "bs_"
// functions, and whose optional "param1" to "param10" and "use_base" describe the brush's options.
//
// A script is untrusted input. It is loaded as text only (a precompiled chunk is refused), gets the
// base, math, string and table libraries without the functions that load further code, runs every
// call under an instruction budget and a memory limit, and every number it hands over is checked
// for finiteness and clamped before it becomes a pixel position or size.
#pragma once

#include <cstdint>
#include <string>

struct lua_State;

namespace tavu {

class CBrushInfo;
class CMangaBrush;

// The brush whose script is running: the "bs_" functions work on it. Set by
// CMangaBrush::BeginScript.
CMangaBrush* GetCurrentScriptBrush();
void SetCurrentScriptBrush(CMangaBrush* brush);
// Strokes begun with a script brush since the program started ("bs_count").
int32_t GetScriptStrokeCount();
void CountScriptStroke();

// Registers the 57 "bs_" functions as globals of the interpreter.
void RegisterBrushScriptFunctions(lua_State* L);

// A script number as a 32-bit integer: rounded to the nearest, halves to even; not-a-number gives
// 0 and values beyond the range give its ends.
int32_t RoundScriptInteger(double v);
// Positions and sizes from scripts never go beyond this, so that they stay far inside the 32-bit
// range through every later sum.
constexpr double kScriptCoordLimit = 1048576.0;
// A finite number clamped to +-kScriptCoordLimit; anything else 0.
double ClampScriptCoord(double v);

// Instructions one call of a script may run before it is stopped, and the memory its interpreter
// may hold.
constexpr int64_t kScriptInstructionBudget = 20000000;
constexpr size_t kScriptMemoryLimit = size_t(64) << 20;

// The folder in which script names without a folder are looked up (Shift-JIS, ending with the
// path separator).
void AssignBrushScriptFolder(const std::string& folder);
const std::string& GetBrushScriptFolderPath();

// Refreshes a script brush's options (captions, ranges, and with storeValues the values) and its
// base-point flag from its script; other brushes are left alone.
void EvaluateScriptParams(CBrushInfo* brush, bool storeValues);

}  // namespace tavu
