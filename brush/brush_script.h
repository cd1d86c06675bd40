// Brush scripts: Lua files whose function "main" draws each dab of a script brush through the "bs_"
// functions, and whose optional "param1" to "param10" and "use_base" describe the brush's options.
//
// A script is untrusted input. It runs in a CLuaSandbox (support/lua_sandbox.h): text only, no
// functions that load further code, every call protected and within a budget of steps, a
// wall-clock limit and a memory limit that it cannot escape. The "bs_" functions charge the work
// they do in C (fills, polygon and path transforms) to the same budget and keep what they gather
// (polygon points, path segments, debug text) within bounds; every number a script hands over is
// checked for finiteness and clamped before it becomes a pixel position or size.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CBrushInfo;
class CLuaSandbox;
class CMangaBrush;

// The brush whose script is running: the "bs_" functions work on it. Set by
// CMangaBrush::BeginScript.
CMangaBrush* GetCurrentScriptBrush();
void SetCurrentScriptBrush(CMangaBrush* brush);
// Strokes begun with a script brush since the program started ("bs_count").
int32_t GetScriptStrokeCount();
void CountScriptStroke();

// Registers the 57 "bs_" functions as globals of the interpreter; false when that failed.
bool RegisterBrushScriptFunctions(CLuaSandbox& sandbox);

// A script number as a 32-bit integer: rounded to the nearest, halves to even; not-a-number gives
// 0 and values beyond the range give its ends.
int32_t RoundScriptInteger(double v);
// Positions and sizes from scripts never go beyond this, so that they stay far inside the 32-bit
// range through every later sum.
constexpr double kScriptCoordLimit = 1048576.0;
// A finite number clamped to +-kScriptCoordLimit; anything else 0.
double ClampScriptCoord(double v);

// Steps (instructions and host work) and wall-clock time one call of a script may take before it
// is stopped, and the memory its interpreter may hold.
constexpr int64_t kScriptInstructionBudget = 20000000;
constexpr uint32_t kScriptCallMilliseconds = 2000;
constexpr size_t kScriptMemoryLimit = size_t(64) << 20;
// Wall-clock time all the calls of one stroke's script may take together (its top level
// included): past it the script is stopped for the rest of the stroke as by a broken limit, so a
// script that stays just under the limit of each call cannot hold the program for a whole stroke.
constexpr uint32_t kScriptStrokeMilliseconds = 10000;
// The same for the option queries, which run the top level eleven times per brush, also while the
// brush sets are read at start.
constexpr int64_t kScriptQueryBudget = 2000000;
constexpr uint32_t kScriptQueryMilliseconds = 500;
// Debug text one stroke may gather; what comes after it is dropped.
constexpr int64_t kScriptDebugTextLimit = int64_t(1) << 20;
// Points of the polygon and segments of the path a script may build; more are ignored.
constexpr size_t kScriptPolygonPoints = size_t(1) << 18;
constexpr int32_t kScriptPathSegments = 1 << 16;

// The folder in which script names without a folder are looked up (Shift-JIS, ending with the
// path separator).
void AssignBrushScriptFolder(const std::string& folder);
const std::string& GetBrushScriptFolderPath();

// Refreshes a script brush's options (captions, ranges, and with storeValues the values) and its
// base-point flag from its script; other brushes are left alone. A script that breaks a limit is
// asked nothing further, and the answer is false; otherwise true.
bool EvaluateScriptParams(CBrushInfo* brush, bool storeValues);

}  // namespace tavu
