/*
 * Regroups bits between bytes and text: 24 bits at a time when encoding, through a running
 * accumulator when decoding. The decoder checks all characters before it touches the caller's
 * vector, so a refusal changes nothing there. kAlphabet and SextetOf describe the same order from
 * both sides and must change together.
 */
#include "support/base64.h"

namespace tavu {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0 to 63 for a character of the alphabet, -1 otherwise.
int SextetOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string EncodeBase64(const void* bytes, int64_t length) {
    std::string text;
    if (length <= 0) return text;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    text.reserve(size_t((length + 2) / 3 * 4));
    int64_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    const int64_t rest = length - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: a lone 'a' (0x61) splits into 011000 and 010000, which
        // gives "YQ" and then "==".
        const uint32_t v = uint32_t(p[i]) << 16 | (rest == 2 ? uint32_t(p[i + 1]) << 8 : 0u);
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

bool DecodeBase64(const char* text, int64_t length, std::vector<uint8_t>* bytes) {
    if (length < 4) return false;
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    // Padding may only close the text: one to three "=" at its end.
    int64_t padding = 0;
    for (int64_t j = length - 1; j >= length - 3 && t[j] == '='; --j) ++padding;
    const int64_t dataChars = length - padding;
    for (int64_t j = 0; j < dataChars; ++j) {
        if (SextetOf(t[j]) < 0) return false;
    }
    // "YWI=" gives 4 / 4 * 3 - 1 = 2 bytes. Only whole groups of four count, so a fifth unpadded
    // character is checked but adds no byte.
    const int64_t size = length / 4 * 3 - padding;
    bytes->assign(size_t(size > 0 ? size : 0), 0);
    uint8_t* out = bytes->data();
    uint32_t acc = 0;
    int bits = 0;
    int64_t written = 0;
    for (int64_t j = 0; j < dataChars && written < size; ++j) {
        acc = (acc << 6) | uint32_t(SextetOf(t[j]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[written++] = uint8_t(acc >> bits);
            // Drops the bits just written, so that acc holds only the 0, 2 or 4 left over for the
            // next byte.
            acc &= (1u << bits) - 1;
        }
    }
    return true;
}

}  // namespace tavu
