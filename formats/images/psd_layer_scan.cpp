#include "formats/images/psd_layer_scan.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "formats/images/psd_input.h"
#include "formats/images/psd_layered.h"
#include "formats/images/psd_layout.h"
#include "formats/images/psd_merged.h"
#include "image/pixel_value.h"

namespace tavu {

namespace {

// Data the scan cannot follow: the input is left after the layer's channels, the answer as it is.
bool Abandon(CPsdInput* in, int64_t end) {
    in->Seek(end);
    return false;
}

}  // namespace

// One channel's rows, decoded one after another from a reader of its own, so that the rows of all the
// channels of a layer are at hand together, as the pixels they make.
class CChannelRows {
public:
    explicit CChannelRows(const CPsdInput& file) { in_.OpenBeside(file); }

    int16_t Id() const { return id_; }

    // Starts at the data of the channel, `length` bytes from `start`; false when the data is not
    // what the reader would take.
    bool Begin(int16_t id, int64_t start, int64_t length, int32_t w, int32_t h) {
        id_ = id;
        packets_.reset();
        const int64_t end = start + length;
        const int64_t area = int64_t(w) * h;
        uint16_t compression;
        if (length < 2 || !in_.Seek(start) || !in_.U16(&compression) || compression > kPsdCompressionPackBits)
            return false;
        const int64_t data = end - in_.Position();
        packBits_ = compression == kPsdCompressionPackBits;
        if (packBits_ ? data < int64_t(h) * 2 + PackBitsMinimumInput(area) : data < area) return false;
        if (packBits_ && !ReadRowByteCounts(&in_, h)) return false;
        packets_.emplace(&in_, end, area);
        row_.resize(static_cast<size_t>(w));
        return true;
    }

    // The next row, or null when the data ends first.
    const uint8_t* Next() {
        const int64_t w = int64_t(row_.size());
        const bool read = packBits_ ? packets_->Decode(row_.data(), w) : in_.Read(row_.data(), w);
        return read ? row_.data() : nullptr;
    }

private:
    int16_t id_ = 0;
    CPsdInput in_;
    bool packBits_ = false;
    std::optional<CPackBitsReader> packets_;
    std::vector<uint8_t> row_;
};

CPsdLayerScanner::CPsdLayerScanner(CPsdInput* in) : in_(in) {}

CPsdLayerScanner::~CPsdLayerScanner() = default;

CChannelRows& CPsdLayerScanner::Reader(size_t n) {
    while (readers_.size() <= n) readers_.push_back(std::make_unique<CChannelRows>(*in_));
    return *readers_[n];
}

bool CPsdLayerScanner::Scan(const std::vector<TPsdChannel>& channels, int32_t w, int32_t h, int32_t x, int32_t y,
                            int32_t gridWidth, int32_t gridHeight, bool grey, bool ignoreColour, bool moves,
                            TPsdLayerScan* scan) {
    CPsdInput* in = in_;
    const int64_t across = (int64_t(gridWidth) + 127) >> 7, down = (int64_t(gridHeight) + 127) >> 7;
    // Until the channels say otherwise: every tile the rectangle touches, at 32 bits.
    CTileLayout touched(across, down);
    if (w > 0 && h > 0)
        for (int64_t r = y >> 7; r <= (int64_t(y) + h - 1) >> 7; ++r)
            for (int64_t c = x >> 7; c <= (int64_t(x) + w - 1) >> 7; ++c) touched.Mark(c, r);
    scan->bits = 32;
    scan->read = scan->tiles = touched.Counts();
    scan->moved = moves ? touched.MovedCounts() : scan->tiles;
    const int64_t start = in->Position();
    int64_t end = start;
    for (const TPsdChannel& c : channels) end += c.length;
    if (end > in->Size()) return false;
    if (w <= 0 || h <= 0) return in->Seek(end);
    // The channels the reader puts into the pixels, in the order it reads them: the transparency
    // first, wherever the file puts it. A second transparency is read only into the tiles the first
    // made, which the rows alone do not tell: such a layer keeps the answer above.
    std::vector<CChannelRows*> used;
    int32_t transparencies = 0;
    for (int64_t at = start; const TPsdChannel& c : channels) {
        const bool colour = grey ? c.id == 0 : c.id >= 0 && c.id <= 2;
        if (c.id == kPsdTransparencyId || colour) {
            used.push_back(&Reader(used.size()));
            if (!used.back()->Begin(c.id, at, c.length, w, h)) return Abandon(in, end);
            if (c.id == kPsdTransparencyId && ++transparencies == 1)
                std::rotate(used.begin(), used.end() - 1, used.end());
        }
        at += c.length;
    }
    if (transparencies > 1) return in->Seek(end);
    const bool transparency = transparencies == 1;
    // Read at 32 bits, a layer holds the tiles its transparency shows in (the colours go only there),
    // or every tile it touches. It keeps the tiles where its pixels show once its colours are ignored,
    // at 8 bits when every pixel that shows has one colour and at 1 bit when they are opaque as well.
    CTileLayout read(across, down), kept(across, down);
    bool oneColour = true, binary = true, seen = false;
    uint32_t first = 0;
    std::vector<uint32_t>& pixels = pixels_;
    pixels.resize(static_cast<size_t>(w));
    for (int32_t r = 0; r < h; ++r) {
        const int64_t row = (int64_t(y) + r) >> 7;
        std::fill(pixels.begin(), pixels.end(), 0u);
        for (CChannelRows* channel : used) {
            // Once the colours cannot make the layer smaller, only the transparency is followed.
            if (channel->Id() != kPsdTransparencyId && !oneColour && !ignoreColour) continue;
            const uint8_t* values = channel->Next();
            if (!values) return Abandon(in, end);
            if (!grey) PutChannelRgba(pixels.data(), values, w, channel->Id());
            else if (!transparency) PutChannelGreyOpaque(pixels.data(), values, w);
            else PutChannelGreyAlpha(pixels.data(), values, w, channel->Id());
        }
        if (!transparency && !ignoreColour && !oneColour) break;
        for (int32_t i = 0; i < w;) {
            const int64_t column = (int64_t(x) + i) >> 7;
            const int32_t next = std::min<int32_t>(w, int32_t((column + 1) * 128 - x));
            bool held = false, shows = false;
            for (int32_t j = i; j < next; ++j) {
                uint32_t p = pixels[size_t(j)];
                if (!transparency && !grey) p |= 0xFF000000u;
                held = held || (p >> 24) != 0;
                if (ignoreColour && (p >> 24) != 0) p = ((p >> 24) * (255 - PixelLuminance(p)) / 255) << 24;
                const uint32_t a = p >> 24;
                if (a == 0) continue;
                shows = true;
                binary = binary && a == 255;
                if (!seen) first = p & 0xFFFFFFu;
                seen = true;
                oneColour = oneColour && (p & 0xFFFFFFu) == first;
            }
            if (held) read.Mark(column, row);
            if (shows) kept.Mark(column, row);
            i = next;
        }
    }
    if (transparency) scan->read = read.Counts();
    if (transparency || ignoreColour) {
        scan->tiles = kept.Counts();
        scan->moved = moves ? kept.MovedCounts() : scan->tiles;
    }
    if (oneColour) scan->bits = binary ? 1 : 8;
    return in->Seek(end);
}

}  // namespace tavu
