// The matcher follows Lua 5.1's rules item by item (captures, position captures, back references,
// %b, %f, anchors, the four repetitions); what it adds is the counting. Errors are raised with
// luaL_error, which leaves through longjmp: no frame here holds an object with a destructor.
#include "support/lua_pattern.h"

#include <cstdint>
#include <cstring>

#include "support/lua_guarded_libraries.h"
#include "support/lua_sandbox.h"

namespace tavu {

namespace {

constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";
// Both marks are negative so that they cannot be mistaken for a length. An open capture holds the
// first until its ')' is reached; "()" holds the second from the start and needs no closing.
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
// Steps are handed to the budget in batches of this many.
constexpr int64_t kStepBatch = 1024;

// The state of one library call. The pointers lead into a Lua string the state does not own, so
// that string has to stay on the stack or in an upvalue meanwhile. Only the first level entries of
// capture mean anything.
struct TMatchState {
    const char* srcInit;
    const char* srcEnd;
    lua_State* L;
    int level;
    int depth;
    int64_t pending;
    struct {
        const char* init;
        ptrdiff_t len;
    } capture[LUA_MAXCAPTURES];
};

// Passes the work on once a batch is full. With 1000 pending, 100 more units charge 1100 at once
// and the count starts again at 0.
void Step(TMatchState* ms, int64_t units = 1) {
    ms->pending += units;
    if (ms->pending >= kStepBatch) {
        const int64_t charge = ms->pending;
        ms->pending = 0;
        CLuaSandbox::ChargeWork(ms->L, charge);
    }
}

// Hands over what is left below a full batch; without it short searches would go uncounted.
void SettleSteps(TMatchState* ms) {
    const int64_t charge = ms->pending;
    ms->pending = 0;
    CLuaSandbox::ChargeWork(ms->L, charge);
}

// The C locale's classes, whatever locale the program runs in.
bool IsUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsAlpha(int c) { return IsUpper(c) || IsLower(c); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAlnum(int c) { return IsAlpha(c) || IsDigit(c); }
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsControl(int c) { return (c >= 0 && c < 32) || c == 127; }
bool IsPunct(int c) { return c > 32 && c < 127 && !IsAlnum(c); }
bool IsHex(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int ToLower(int c) { return IsUpper(c) ? c - 'A' + 'a' : c; }

// The class and range tests need 0 to 255, and char may be signed: byte 0xE3 would then arrive as
// -29.
int Uchar(char c) { return static_cast<unsigned char>(c); }

// An upper-case class letter inverts the answer: %D on '7' finds a digit and gives false. A byte
// that names no class stands for itself and returns before the inversion, so "%." matches just a
// dot.
bool MatchClass(int c, int cl) {
    bool res;
    switch (ToLower(cl)) {
        case 'a': res = IsAlpha(c); break;
        case 'c': res = IsControl(c); break;
        case 'd': res = IsDigit(c); break;
        case 'l': res = IsLower(c); break;
        case 'p': res = IsPunct(c); break;
        case 's': res = IsSpace(c); break;
        case 'u': res = IsUpper(c); break;
        case 'w': res = IsAlnum(c); break;
        case 'x': res = IsHex(c); break;
        case 'z': res = c == 0; break;
        default: return cl == c;
    }
    return IsUpper(cl) ? !res : res;
}

// Returns the position after one single-character item, where a repetition mark may stand. The
// loop takes a byte before it first looks for ']', so a ']' right after '[' or '[^' is a member:
// "[]a]" is one class of four bytes. '%' takes the next byte along, which keeps "%]" from closing
// the class.
const char* ClassEnd(TMatchState* ms, const char* p) {
    switch (*p++) {
        case kEscape:
            if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') p++;
            do {
                if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
                if (*(p++) == kEscape && *p != '\0') p++;
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

// p is the '[' of the class, ec its ']'.
bool MatchBracketClass(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    // A '-' makes a range only with a member on both sides. In "[a-]" p + 2 is already ec, so 'a'
    // and '-' are compared singly; in "[a-z]" p jumps to 'z' and both ends belong to the range.
    while (++p < ec) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, Uchar(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (Uchar(*(p - 2)) <= c && c <= Uchar(*p)) return sig;
        } else if (Uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool SingleMatch(TMatchState* ms, int c, const char* p, const char* ep) {
    switch (*p) {
        case '.': return true;
        case kEscape: return MatchClass(c, Uchar(*(p + 1)));
        case '[':
            // A long class is scanned for every character it is tried on.
            Step(ms, (ep - p) / kLuaBytesPerStep);
            return MatchBracketClass(c, p, ep - 1);
        default: return Uchar(*p) == c;
    }
}

const char* Match(TMatchState* ms, const char* s, const char* p);

// p is at the two delimiters. "%b()" on "(a(b)c)d" counts 1, 2, 1, 0 and returns the position of
// 'd'; a subject that ends before the count reaches 0 gives null.
const char* MatchBalance(TMatchState* ms, const char* s, const char* p) {
    if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
    // At the end of the subject s points at the terminating zero of the Lua string.
    if (*s != *p) return nullptr;
    const int b = *p, e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        Step(ms);
        // The closing byte is tested first, so with equal delimiters the next one closes.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// ep is at the repetition mark and the rest begins after it. "a*ab" on "aab" takes two bytes, sees
// the rest fail at 'b', gives one back and matches.
const char* MaxExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (s + i < ms->srcEnd && SingleMatch(ms, Uchar(*(s + i)), p, ep)) {
        Step(ms);
        i++;
    }
    // The longest run first, then one shorter each time.
    while (i >= 0) {
        const char* res = Match(ms, s + i, ep + 1);
        if (res) return res;
        i--;
    }
    return nullptr;
}

// Tries the rest before taking a byte, so the shortest run wins. It needs no Step of its own, as
// each Match counts at least one.
const char* MinExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        const char* res = Match(ms, s, ep + 1);
        if (res) return res;
        if (s < ms->srcEnd && SingleMatch(ms, Uchar(*s), p, ep)) {
            s++;
        } else {
            return nullptr;
        }
    }
}

// The level goes up before the rest is matched, so that a ')' or a back reference there finds this
// capture. Failure takes it down again and frees the entry for the next attempt.
const char* StartCapture(TMatchState* ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms->level;
    if (level >= LUA_MAXCAPTURES) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = Match(ms, s, p);
    if (!res) ms->level--;
    return res;
}

int CaptureToClose(TMatchState* ms) {
    int level = ms->level;
    for (level--; level >= 0; level--)
        if (ms->capture[level].len == kCaptureUnfinished) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* EndCapture(TMatchState* ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    // Opened again so that another attempt can close it elsewhere: "(a*)a" on "aa" first closes at
    // length 2, fails at the end of the subject, then closes at length 1.
    if (!res) ms->capture[l].len = kCaptureUnfinished;
    return res;
}

int CheckCapture(TMatchState* ms, int l) {
    // l arrives as a character: '1' becomes entry 0, while '0' becomes -1 and is refused. A
    // capture still open is refused too, having no length yet.
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCaptureUnfinished)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

const char* MatchCapture(TMatchState* ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    const size_t len = size_t(ms->capture[l].len);
    Step(ms, int64_t(len) / kLuaBytesPerStep);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Matches the pattern from p on at s and returns the end of the match, or null so that the caller
// can try another way. Items with a single outcome move s and p on and jump back to init in the
// same frame; captures and the repetitions '*', '+' and '-' return through helpers that match the
// rest themselves.
const char* MatchItems(TMatchState* ms, const char* s, const char* p) {
init:
    Step(ms);
    switch (*p) {
        case '(':
            if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, kCapturePosition);
            return StartCapture(ms, s, p + 1, kCaptureUnfinished);
        case ')':
            return EndCapture(ms, s, p + 1);
        case kEscape:
            switch (*(p + 1)) {
                case 'b':
                    s = MatchBalance(ms, s, p + 2);
                    if (!s) return nullptr;
                    p += 4;
                    goto init;
                case 'f': {
                    p += 2;
                    if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                    const char* ep = ClassEnd(ms, p);
                    // The frontier takes no byte: the one before s must be outside the class and
                    // the one at s inside it. A zero byte stands in before the start, and at the
                    // end *s is the terminating zero. "%f[%w]" on " cat" fails at the space and
                    // holds at 'c'.
                    const int previous = s == ms->srcInit ? '\0' : Uchar(*(s - 1));
                    if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(Uchar(*s), p, ep - 1))
                        return nullptr;
                    p = ep;
                    goto init;
                }
                default:
                    if (IsDigit(Uchar(*(p + 1)))) {
                        s = MatchCapture(ms, s, Uchar(*(p + 1)));
                        if (!s) return nullptr;
                        p += 2;
                        goto init;
                    }
                    goto single;
            }
        case '\0':
            return s;
        case '$':
            if (*(p + 1) == '\0') return s == ms->srcEnd ? s : nullptr;
            goto single;
        default:
        single: {
            const char* ep = ClassEnd(ms, p);
            // A false m is not a failure yet, since '?', '*' and '-' accept no occurrence at all.
            const bool m = s < ms->srcEnd && SingleMatch(ms, Uchar(*s), p, ep);
            switch (*ep) {
                case '?': {
                    const char* res;
                    if (m && (res = Match(ms, s + 1, ep + 1)) != nullptr) return res;
                    p = ep + 1;
                    goto init;
                }
                case '*':
                    return MaxExpand(ms, s, p, ep);
                case '+':
                    return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
                case '-':
                    return MinExpand(ms, s, p, ep);
                default:
                    if (!m) return nullptr;
                    s++;
                    p = ep;
                    goto init;
            }
        }
    }
}

// Each nested item costs one frame here; the depth is bounded so that the C stack is too.
const char* Match(TMatchState* ms, const char* s, const char* p) {
    if (++ms->depth > kMaxLuaPatternDepth) luaL_error(ms->L, "pattern too complex");
    const char* res = MatchItems(ms, s, p);
    ms->depth--;
    return res;
}

// When the pattern has no captures, index 0 is the whole match from s to e, so "%1" in a
// replacement works without parentheses.
void PushOneCapture(TMatchState* ms, int i, const char* s, const char* e) {
    if (i >= ms->level) {
        if (i == 0) {
            lua_pushlstring(ms->L, s, size_t(e - s));
        } else {
            luaL_error(ms->L, "invalid capture index");
        }
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == kCaptureUnfinished) luaL_error(ms->L, "unfinished capture");
    if (l == kCapturePosition) {
        // Counted from 1 and from the start of the whole subject, wherever the search began.
        lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    } else {
        lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
    }
}

// find passes a null s because it has pushed the bounds already: a pattern without captures then
// adds nothing, where the other callers get the whole match.
int PushCaptures(TMatchState* ms, const char* s, const char* e) {
    const int levels = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; i++) PushOneCapture(ms, i, s, e);
    return levels;
}

// The pattern of argument 2; refused when it is too long to be matched within the limits.
const char* CheckPattern(lua_State* L, size_t* length) {
    const char* p = luaL_checklstring(L, 2, length);
    if (*length > kMaxLuaPatternBytes) luaL_error(L, "pattern too long");
    return p;
}

// The capture entries stay unset, as a level of 0 keeps them from being read.
void Begin(TMatchState* ms, lua_State* L, const char* s, size_t length) {
    ms->L = L;
    ms->srcInit = s;
    ms->srcEnd = s + length;
    ms->level = 0;
    ms->depth = 0;
    ms->pending = 0;
}

// Negative positions count from the end: with length 5, -1 gives 5, while -7 gives -1 and so 0.
ptrdiff_t RelativePosition(ptrdiff_t pos, size_t length) {
    if (pos < 0) pos += ptrdiff_t(length) + 1;
    return pos >= 0 ? pos : 0;
}

// A plain search, charged by what it scans and compares.
const char* FindPlain(TMatchState* ms, const char* s1, size_t l1, const char* s2, size_t l2) {
    if (l2 == 0) return s1;
    if (l2 > l1) return nullptr;
    Step(ms, 1 + int64_t(l1) / kLuaBytesPerStep);
    // From here l2 is the length after the first byte and l1 the number of places where the text
    // can start. "ll" in "hello" leaves 1 and 4: memchr finds offset 2 within the first 4 bytes,
    // and memcmp checks the second 'l'. The return for an empty text above keeps l2 from wrapping.
    l2--;
    l1 -= l2;
    const char* init;
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
        Step(ms, 1 + int64_t(l2) / kLuaBytesPerStep);
        init++;
        if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
        l1 -= size_t(init - s1);
        s1 = init;
    }
    return nullptr;
}

int FindOrMatch(lua_State* L, bool find) {
    size_t l1 = 0, l2 = 0;
    const char* s = luaL_checklstring(L, 1, &l1);
    const char* p = CheckPattern(L, &l2);
    ptrdiff_t init = RelativePosition(ptrdiff_t(luaL_optinteger(L, 3, 1)), l1) - 1;
    // A start past the end is moved to the end, where an empty pattern still matches: find("abc",
    // "", 10) gives 4 and 3.
    if (init < 0) {
        init = 0;
    } else if (size_t(init) > l1) {
        init = ptrdiff_t(l1);
    }
    TMatchState ms;
    Begin(&ms, L, s, l1);
    if (find && (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr)) {
        const char* s2 = FindPlain(&ms, s + init, l1 - size_t(init), p, l2);
        SettleSteps(&ms);
        if (s2) {
            lua_pushinteger(L, s2 - s + 1);
            lua_pushinteger(L, lua_Integer(s2 - s + ptrdiff_t(l2)));
            return 2;
        }
    } else {
        const bool anchor = *p == '^';
        if (anchor) p++;
        const char* s1 = s + init;
        // The end of the subject is tried as a start too, so "x*" can match emptily there; an
        // anchored pattern gets one attempt.
        do {
            ms.level = 0;
            const char* res = Match(&ms, s1, p);
            if (res) {
                SettleSteps(&ms);
                if (find) {
                    lua_pushinteger(L, s1 - s + 1);
                    lua_pushinteger(L, res - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
        SettleSteps(&ms);
    }
    lua_pushnil(L);
    return 1;
}

// Upvalues: the subject, the pattern and the position to go on from.
int GmatchNext(lua_State* L) {
    size_t length = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    TMatchState ms;
    Begin(&ms, L, s, length);
    // After an empty match at the very end the stored position is length + 1, so the loop is not
    // entered, and returning no values ends a Lua for loop.
    for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
        ms.level = 0;
        const char* e = Match(&ms, src, p);
        if (e) {
            SettleSteps(&ms);
            lua_Integer next = e - s;
            // An empty match moves on by one.
            if (e == src) next++;
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, src, e);
        }
    }
    SettleSteps(&ms);
    return 0;
}

void AddReplacementText(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* text = lua_tolstring(ms->L, 3, &l);
    Step(ms, int64_t(l) / kLuaBytesPerStep);
    for (size_t i = 0; i < l; i++) {
        if (text[i] != kEscape) {
            luaL_addchar(b, text[i]);
            continue;
        }
        // A '%' at the very end escapes the terminating zero, as in Lua.
        i++;
        if (!IsDigit(Uchar(text[i]))) {
            luaL_addchar(b, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(b, s, size_t(e - s));
        } else {
            PushOneCapture(ms, text[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

void AddReplacement(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms->L;
    // The replacement is reached by its absolute index, since the buffer may keep pieces on the
    // stack above it. A function or table leaves one value on top, which luaL_addvalue takes off.
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            AddReplacementText(ms, b, s, e);
            return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            break;
    }
    if (!lua_toboolean(L, -1)) {
        // nil or false keeps the matched text.
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

}  // namespace

int GuardedStringFind(lua_State* L) { return FindOrMatch(L, true); }

int GuardedStringMatch(lua_State* L) { return FindOrMatch(L, false); }

int GuardedStringGmatch(lua_State* L) {
    luaL_checkstring(L, 1);
    size_t length = 0;
    CheckPattern(L, &length);
    // Extra arguments are dropped so that the closure takes exactly the subject, the pattern and
    // the start position.
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchNext, 3);
    return 1;
}

int GuardedStringGsub(lua_State* L) {
    size_t srcLength = 0, patternLength = 0;
    const char* src = luaL_checklstring(L, 1, &srcLength);
    const char* p = CheckPattern(L, &patternLength);
    const int type = lua_type(L, 3);
    // A subject of n bytes has n + 1 places for a match, so the default never cuts the work short:
    // "abc" with an empty pattern has 4.
    const lua_Integer most = luaL_optinteger(L, 4, lua_Integer(srcLength) + 1);
    luaL_argcheck(L, type == LUA_TNUMBER || type == LUA_TSTRING || type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                  "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor) p++;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    TMatchState ms;
    Begin(&ms, L, src, srcLength);
    lua_Integer n = 0;
    while (n < most) {
        ms.level = 0;
        const char* e = Match(&ms, src, p);
        if (e) {
            n++;
            SettleSteps(&ms);
            AddReplacement(&ms, &b, src, e);
        }
        // A non-empty match is stepped over whole; otherwise one byte is copied, so the loop
        // always advances or ends. "hello" with "l*" replaced by "x" gives "xhxexxox" and 5: empty
        // matches before 'h', 'e' and 'o' and at the end, and one of "ll".
        if (e && e > src) {
            src = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) break;
    }
    SettleSteps(&ms);
    // An anchor or the limit on replacements can stop the loop early, so the copy of the remaining
    // text is charged by its length.
    CLuaSandbox::ChargeWork(L, int64_t(ms.srcEnd - src) / kLuaBytesPerStep);
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace tavu
