// Shift-JIS (code page 932) byte classes. Every search in a path or text steps over double-byte
// characters so that a trail byte 0x5C ('\') or 0x7C ('|') is never taken for a character of its own.
#pragma once

namespace tavu {

inline bool IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace tavu
