// How a document function reads its arguments: the documented number of them, counted back from
// the last one given, so extra arguments in front are ignored. Every argument is checked before
// the function acts: a number must be a number (or a numeric text) and finite, a text a text or
// a number; a missing or wrong argument makes the whole call do nothing and return no results.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string>

namespace tavu {

// Integers are truncated toward zero and held within this range, so sums of coordinates and
// sizes cannot overflow.
constexpr int32_t kScriptIntLimit = 1 << 30;
// Reals used as coordinates are held within this range.
constexpr double kScriptCoordinateLimit = 1e7;

// Truncation toward zero, saturating at the limit; 0 for NaN.
int32_t ScriptTruncate(double value);

class CScriptArgs {
public:
    CScriptArgs(lua_State* L, int count) : L_(L), count_(count), ok_(lua_gettop(L) >= count) {}

    bool Ok() const { return ok_; }
    int32_t Int(int i);
    double Real(int i);
    // A real clamped to the coordinate range.
    double Coordinate(int i);
    std::string Text(int i);
    // Channels R, G, B, A at i to i + 3, low 8 bits each, packed as 0xAARRGGBB.
    uint32_t Colour(int i);

private:
    int Index(int i) const { return i - count_; }
    bool Number(int i, double* value);

    lua_State* L_;
    int count_;
    bool ok_;
};

}  // namespace tavu
