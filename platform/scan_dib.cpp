// The packed bitmap a scan is handed over in.
#include <cmath>
#include <cstring>
#include <new>

#include "platform/dib_header.h"
#include "platform/scanner.h"

namespace platform {

namespace {

// Largest value of a signed 32-bit integer. Both the pixel data and the whole bitmap are held to
// it, so the size written to the header fits its 32-bit field.
constexpr int64_t kMaxDibBytes = 0x7FFFFFFF;

// One sample of a row at 8 or 16 bits, reduced to 8 bits (16-bit samples are in the machine's
// byte order).
inline uint8_t Sample(const uint8_t* row, int64_t i, int depth) {
    // The index counts samples, not bytes, so callers use the same index at both depths. The copy
    // through memcpy avoids an unaligned 16-bit read.
    if (depth == 8) return row[i];
    uint16_t v;
    std::memcpy(&v, row + i * 2, 2);
    return uint8_t(v >> 8);
}

}  // namespace

// Rounding down for the whole part keeps the fraction non-negative, as its unsigned field
// requires: -1.25 becomes whole -2 and frac 0.75 * 65536 = 49152.
ScanFix32 ToScanFix32(double value) {
    ScanFix32 f;
    // Written as a negated comparison so that NaN is caught too; casting NaN or an out-of-range
    // value to int16_t would be undefined.
    if (!(value > -32768.0)) value = -32768.0;
    if (value > 32767.0) value = 32767.0;
    const double whole = std::floor(value);
    f.whole = int16_t(whole);
    f.frac = uint16_t(std::lround((value - whole) * 65536.0) & 0xFFFF);
    return f;
}

// The layout, the frame sizes and the total are checked before anything is allocated, since the
// copy loops at the end check no bounds. Whenever the answer is false, dib is empty.
bool BuildScanDib(const ScanParameters& p, const std::vector<std::vector<uint8_t>>& frames, int32_t rows,
                  double resolution, std::vector<uint8_t>& dib) {
    dib.clear();
    // Red stands for the whole set of three passes; a kind of Green or Blue is refused below, so
    // the caller must pass Red whichever colour came first.
    const bool threePass = p.kind == ScanFrameKind::Red;
    if (p.pixelsPerLine <= 0 || rows <= 0 || p.bytesPerLine <= 0) return false;
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) return false;
    const int64_t width = p.pixelsPerLine;
    int bitCount;
    int64_t samplesPerPixel;
    if (p.kind == ScanFrameKind::Gray) {
        bitCount = p.depth == 1 ? 1 : 8;
        samplesPerPixel = 1;
    } else if (p.kind == ScanFrameKind::Rgb || threePass) {
        if (p.depth == 1) return false;
        bitCount = 24;
        samplesPerPixel = threePass ? 1 : 3;
    } else {
        return false;
    }
    // Bytes of a row that hold pixels. Ten pixels take 2 bytes as lineart, 30 as interleaved 8-bit
    // RGB and 60 at 16 bits. The device's rows may be longer; the surplus is skipped because the
    // copy steps by bytesPerLine.
    const int64_t needBytes = p.depth == 1 ? (width + 7) / 8 : width * samplesPerPixel * (p.depth / 8);
    if (p.bytesPerLine < needBytes) return false;
    const size_t frameCount = threePass ? 3 : 1;
    if (frames.size() != frameCount) return false;
    for (const std::vector<uint8_t>& f : frames)
        if (int64_t(f.size()) < int64_t(p.bytesPerLine) * rows) return false;

    const int64_t stride = DibRowStride(width, bitCount);
    const int paletteEntries = bitCount == 1 ? 2 : bitCount == 8 ? 256 : 0;
    const int64_t bitsOffset = int64_t(kDibInfoHeaderSize) + paletteEntries * 4;
    const int64_t total = bitsOffset + stride * rows;
    if (stride * rows > kMaxDibBytes || total > kMaxDibBytes) return false;
    try {
        dib.assign(size_t(total), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }

    DibInfoHeader h;
    h.width = int32_t(width);
    h.height = rows;
    h.bitCount = uint16_t(bitCount);
    h.sizeImage = uint32_t(stride * rows);
    // An inch is 0.0254 m, so 300 dpi becomes 11811 pixels per metre. An unknown resolution, or
    // one too large for the 32-bit field, is written as 0.
    const double perMeter = resolution > 0 ? resolution / 0.0254 : 0;
    h.xPelsPerMeter = h.yPelsPerMeter = int32_t(std::lround(perMeter < 1e9 ? perMeter : 0));
    h.clrUsed = h.clrImportant = uint32_t(paletteEntries);
    WriteDibInfoHeader(h, dib.data());
    uint8_t* palette = dib.data() + kDibInfoHeaderSize;
    if (bitCount == 1) {
        // Entry 0 black, entry 1 white: SANE's 1 (black) becomes index 0.
        palette[4] = palette[5] = palette[6] = 255;
    } else if (bitCount == 8) {
        // Entries are four bytes wide; the fourth keeps the zero from the assign above.
        for (int i = 0; i < 256; ++i) palette[i * 4] = palette[i * 4 + 1] = palette[i * 4 + 2] = uint8_t(i);
    }

    uint8_t* bits = dib.data() + bitsOffset;
    // The first scanned row goes to the end of the buffer: with 3 rows, row 0 lands at 2 * stride.
    // The padding at the end of each output row stays zero.
    for (int32_t y = 0; y < rows; ++y) {
        uint8_t* out = bits + (int64_t(rows) - 1 - y) * stride;  // bottom-up
        const int64_t at = int64_t(y) * p.bytesPerLine;
        if (bitCount == 1) {
            const uint8_t* in = frames[0].data() + at;
            for (int64_t i = 0; i < needBytes; ++i) out[i] = uint8_t(~in[i]);
        } else if (bitCount == 8) {
            const uint8_t* in = frames[0].data() + at;
            for (int64_t x = 0; x < width; ++x) out[x] = Sample(in, x, p.depth);
        } else if (threePass) {
            const uint8_t* r = frames[0].data() + at;
            const uint8_t* g = frames[1].data() + at;
            const uint8_t* b = frames[2].data() + at;
            for (int64_t x = 0; x < width; ++x) {
                // A 24-bit DIB stores blue, green, red, the reverse of the order of the frames.
                out[x * 3] = Sample(b, x, p.depth);
                out[x * 3 + 1] = Sample(g, x, p.depth);
                out[x * 3 + 2] = Sample(r, x, p.depth);
            }
        } else {
            const uint8_t* in = frames[0].data() + at;
            for (int64_t x = 0; x < width; ++x) {
                out[x * 3] = Sample(in, x * 3 + 2, p.depth);
                out[x * 3 + 1] = Sample(in, x * 3 + 1, p.depth);
                out[x * 3 + 2] = Sample(in, x * 3, p.depth);
            }
        }
    }
    return true;
}

}  // namespace platform
