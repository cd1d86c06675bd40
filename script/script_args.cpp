/*
 * Reads script arguments from the Lua stack, with ok_ as a latch: once it is false, the readers
 * return zero or empty text without looking at the stack. A function can therefore read all its
 * arguments in a row and test Ok() once before acting.
 */
#include "script/script_args.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavu {

int32_t ScriptTruncate(double value) {
    if (std::isnan(value)) return 0;
    // Clamping comes before the cast because converting an out-of-range double to int32_t is
    // undefined. 1e12 gives 1073741824, and -2.7 gives -2.
    const double t = std::trunc(std::clamp(value, -double(kScriptIntLimit), double(kScriptIntLimit)));
    return int32_t(t);
}

bool CScriptArgs::Number(int i, double* value) {
    if (!ok_) return false;
    const int index = Index(i);
    if (!lua_isnumber(L_, index)) {
        ok_ = false;
        return false;
    }
    *value = lua_tonumber(L_, index);
    if (!std::isfinite(*value)) ok_ = false;
    return ok_;
}

int32_t CScriptArgs::Int(int i) {
    double v = 0;
    return Number(i, &v) ? ScriptTruncate(v) : 0;
}

double CScriptArgs::Real(int i) {
    double v = 0;
    return Number(i, &v) ? v : 0;
}

double CScriptArgs::Coordinate(int i) {
    return std::clamp(Real(i), -kScriptCoordinateLimit, kScriptCoordinateLimit);
}

std::string CScriptArgs::Text(int i) {
    if (!ok_) return std::string();
    const int index = Index(i);
    // Numbers are formatted without lua_tolstring, which would change the argument in place.
    if (lua_type(L_, index) == LUA_TNUMBER) {
        char text[64];
        std::snprintf(text, sizeof text, LUA_NUMBER_FMT, double(lua_tonumber(L_, index)));
        return text;
    }
    if (lua_type(L_, index) != LUA_TSTRING) {
        ok_ = false;
        return std::string();
    }
    size_t n = 0;
    const char* text = lua_tolstring(L_, index, &n);
    // The explicit length keeps zero bytes inside a Lua string.
    return std::string(text, n);
}

uint32_t CScriptArgs::Colour(int i) {
    // The mask wraps instead of saturating: 256 becomes 0 and -1 becomes 255. Channels 255, 128,
    // 0, 255 pack to 0xFFFF8000.
    const uint32_t r = uint32_t(Int(i)) & 0xFF, g = uint32_t(Int(i + 1)) & 0xFF, b = uint32_t(Int(i + 2)) & 0xFF,
                   a = uint32_t(Int(i + 3)) & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace tavu
