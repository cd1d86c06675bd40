#include "formats/images/radiance_hdr.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "image/file_read.h"
#include "image/image_f4.h"
#include "image/picture_limits.h"

namespace tavu {

namespace {

bool FailHdr(const std::string& why) {
    SetPictureFailure("HDR: " + why);
    return false;
}

// The header's text ends at the first zero byte.
bool TextHas(const uint8_t* data, size_t size, const char* what) {
    const size_t end = std::find(data, data + size, uint8_t(0)) - data;
    const std::string_view text(reinterpret_cast<const char*>(data), end);
    return text.find(what) != std::string_view::npos;
}

bool ParseInt(std::string_view s, int64_t* out) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), *out);
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

struct TLayout {
    int64_t width = 0;
    int64_t height = 0;
    bool bottomUp = false;
    bool rightToLeft = false;
    size_t pixelsAt = 0;
};

bool ParseHeader(const uint8_t* data, size_t size, TLayout* t) {
    if (!TextHas(data, size, "#?RADIANCE")) return FailHdr("the file is not a Radiance picture");
    if (!TextHas(data, size, "FORMAT=32-bit_rle_rgbe")) return FailHdr("only RGBE pictures are supported");
    bool blankSeen = false;
    size_t at = 0;
    while (true) {
        const uint8_t* nl = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        if (!nl) return FailHdr("the header has no resolution line");
        std::string_view line(reinterpret_cast<const char*>(data + at), size_t(nl - data) - at);
        at = size_t(nl - data) + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            blankSeen = true;
            continue;
        }
        if (!blankSeen) continue;
        const std::vector<std::string_view> f = SplitBlanks(line);
        int64_t h = 0, w = 0;
        if (f.size() != 4 || !ParseInt(f[1], &h) || !ParseInt(f[3], &w) || h == INT64_MIN || w == INT64_MIN)
            return FailHdr("the resolution line is invalid");
        if ((f[0] != "-Y" && f[0] != "+Y") || (f[2] != "+X" && f[2] != "-X"))
            return FailHdr("this orientation of the picture is not supported");
        t->height = h < 0 ? -h : h;
        t->width = w < 0 ? -w : w;
        t->bottomUp = f[0] == "+Y";
        t->rightToLeft = f[2] == "-X";
        t->pixelsAt = at;
        return true;
    }
}

}  // namespace

namespace {

// The header's size checked against the use in force and the data of `size` bytes, and what reading
// it holds weighed, with `unread` bytes of the file still to be read whole.
bool CheckHeader(const TLayout& t, int64_t size, int64_t unread) {
    if (!IsPictureSizeAllowed(t.width, t.height)) return FailHdr(PictureSizeRefusal(t.width, t.height));
    // Each scanline needs its 4 marker bytes and at least one two-byte run per 127 values of each
    // of the four channels: the rows must fit the data before the picture is allocated.
    const int64_t leastRowBytes = 4 + 8 * ((t.width + 126) / 127);
    if (t.height > (size - int64_t(t.pixelsAt)) / leastRowBytes)
        return FailHdr("the image data is cut short");
    // Runs let a valid file of 68 MB describe 32760 x 32760 pixels. The floating-point picture is
    // held whole, beside the file's bytes while it is read, then beside the 32-bit picture an
    // exposure makes of it and the document made of that: all count against what the use may take
    // and the program can still have.
    TPictureHold hold{t.width, t.height, 32, false, unread};
    hold.sourceBytes = t.width * t.height * int64_t(sizeof(TPixelF4));
    return AllowPictureHold(hold);
}

// The header read from the first bytes of a file, so that the file is weighed before it is read.
constexpr size_t kHeaderBytes = size_t(64) << 10;

// The pixels of the file's bytes; weighed, unless the file was weighed before it was read.
bool ReadPixels(CImageF4* image, const uint8_t* data, size_t size, TProgressCallback progress, bool weighed) {
    if (!image) return false;
    if (!data || size == 0) return FailHdr("the file is empty");
    TLayout t;
    // The bytes are held already.
    if (!ParseHeader(data, size, &t) || (!weighed && !CheckHeader(t, int64_t(size), 0))) return false;
    if (!image->Resize(int32_t(t.width), int32_t(t.height))) return FailHdr("Not enough memory");
    const int32_t w = int32_t(t.width), h = int32_t(t.height);
    std::vector<uint8_t> channels(size_t(w) * 4, 0);
    size_t at = t.pixelsAt;
    for (int32_t y = 0; y < h; ++y) {
        ReportProgressRatio(progress, y, h);
        if (at + 4 > size) return FailHdr("the image data is cut short");
        if (data[at] != 2 || data[at + 1] != 2 || (data[at + 2] & 0x80))
            return FailHdr("only run-length coded scanlines are supported");
        const int64_t length = int64_t(data[at + 2]) << 8 | data[at + 3];
        at += 4;
        if (length != w) return FailHdr("a scanline's length differs from the picture's width");
        for (int c = 0; c < 4; ++c) {
            uint8_t* out = channels.data() + size_t(c) * size_t(w);
            int64_t pos = 0;
            while (pos < length) {
                if (at >= size) return FailHdr("the image data is cut short");
                const uint8_t code = data[at++];
                if (code > 128) {
                    const int64_t count = code - 128;
                    if (at >= size) return FailHdr("the image data is cut short");
                    if (pos + count > length) return FailHdr("a run passes the scanline's end");
                    std::memset(out + pos, data[at++], size_t(count));
                    pos += count;
                } else {
                    if (pos + code > length) return FailHdr("a run passes the scanline's end");
                    if (at + code > size) return FailHdr("the image data is cut short");
                    std::memcpy(out + pos, data + at, code);
                    at += code;
                    pos += code;
                }
            }
        }
        TPixelF4* row = image->GetPixelPtr(0, t.bottomUp ? h - 1 - y : y);
        if (!row) return FailHdr("the image data is cut short");
        const uint8_t* r = channels.data();
        const uint8_t* g = r + w;
        const uint8_t* b = g + w;
        const uint8_t* e = b + w;
        for (int32_t i = 0; i < w; ++i) {
            const double f = std::ldexp(1.0, int(e[i]) - 128);
            TPixelF4& p = row[t.rightToLeft ? w - 1 - i : i];
            // Mantissas of 255 with the largest exponents pass the float range; they stay at its top.
            p.red = float(std::min(r[i] * f, double(FLT_MAX)));
            p.green = float(std::min(g[i] * f, double(FLT_MAX)));
            p.blue = float(std::min(b[i] * f, double(FLT_MAX)));
        }
    }
    return true;
}

}  // namespace

bool ReadRadianceHdrData(CImageF4* image, const uint8_t* data, size_t size, TProgressCallback progress) {
    return ReadPixels(image, data, size, progress, false);
}

bool ReadRadianceHdr(CImageF4* image, const std::string& path, TProgressCallback progress) {
    if (!image) return false;
    bool weighed = false;
    {
        // The file is weighed from its header before it is read whole; a header longer than the
        // first bytes is read with the rest.
        int64_t size = 0;
        std::FILE* start = OpenPlainFile(path, &size);
        if (!start) return FailHdr("the file cannot be read");
        std::vector<uint8_t> head(size_t(std::min<int64_t>(size, int64_t(kHeaderBytes))));
        const bool read = std::fread(head.data(), 1, head.size(), start) == head.size();
        std::fclose(start);
        if (!read) return FailHdr("the file cannot be read");
        TLayout t;
        bool parsed;
        {
            CPictureFailureScope quiet;
            parsed = ParseHeader(head.data(), head.size(), &t);
        }
        if (parsed && !CheckHeader(t, size, size)) return false;
        weighed = parsed;
    }
    CFileRead file;
    if (!file.Load(path)) return FailHdr("the file cannot be read");
    return ReadPixels(image, file.GetData(), size_t(file.GetSize()), progress, weighed);
}

}  // namespace tavu
