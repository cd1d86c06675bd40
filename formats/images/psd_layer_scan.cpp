#include "formats/images/psd_layer_scan.h"

#include <algorithm>

#include "formats/images/psd_input.h"
#include "formats/images/psd_layout.h"
#include "formats/images/psd_merged.h"

namespace tavu {

namespace {

constexpr int16_t kTransparencyId = -1;

// The rows of one channel, handed to `row` one by one until it answers false; false when the data
// is not what the reader would take.
template <class TRow>
bool WalkChannelRows(CPsdInput* in, int64_t end, int32_t w, int32_t h, std::vector<uint8_t>* values, TRow&& row) {
    const int64_t area = int64_t(w) * h;
    uint16_t compression;
    if (end - in->Position() < 2 || !in->U16(&compression)) return false;
    const int64_t data = end - in->Position();
    if (compression > kPsdCompressionPackBits) return false;
    const bool packBits = compression == kPsdCompressionPackBits;
    if (packBits ? data < int64_t(h) * 2 + PackBitsMinimumInput(area) : data < area) return false;
    if (packBits && !ReadRowByteCounts(in, h)) return false;
    CPackBitsReader packets(in, end, area);
    values->resize(size_t(w));
    for (int32_t y = 0; y < h; ++y) {
        if (!(packBits ? packets.Decode(values->data(), w) : in->Read(values->data(), w))) return false;
        if (!row(y, values->data())) break;
    }
    return true;
}

}  // namespace

bool ScanPsdLayer(CPsdInput* in, const std::vector<TPsdChannel>& channels, int32_t w, int32_t h, int32_t x, int32_t y,
                  int32_t gridWidth, int32_t gridHeight, bool grey, bool ignoreColour, bool moves,
                  TPsdLayerScan* scan) {
    CTileLayout layout((int64_t(gridWidth) + 127) >> 7, (int64_t(gridHeight) + 127) >> 7);
    // Until the channels say otherwise: every tile the rectangle touches, at 32 bits.
    CTileLayout touched((int64_t(gridWidth) + 127) >> 7, (int64_t(gridHeight) + 127) >> 7);
    if (w > 0 && h > 0)
        for (int64_t r = y >> 7; r <= (int64_t(y) + h - 1) >> 7; ++r)
            for (int64_t c = x >> 7; c <= (int64_t(x) + w - 1) >> 7; ++c) touched.Mark(c, r);
    scan->bits = 32;
    scan->tiles = touched.Counts();
    scan->moved = moves ? touched.MovedCounts() : scan->tiles;
    scan->transparency = false;
    int64_t end = in->Position();
    for (const TPsdChannel& c : channels) end += c.length;
    if (end > in->Size()) return false;
    for (const TPsdChannel& c : channels) scan->transparency = scan->transparency || c.id == kTransparencyId;
    if (w <= 0 || h <= 0) return in->Seek(end);
    // One colour: every colour channel a single value (colours under transparent pixels included,
    // as the program writes its own one-coloured layers). Opaque: every transparency 0 or 255.
    bool oneColour = true, binary = !ignoreColour;
    std::vector<uint8_t> values;
    bool ok = true;
    for (const TPsdChannel& c : channels) {
        const int64_t channelEnd = in->Position() + c.length;
        const bool colour = grey ? c.id == 0 : c.id >= 0 && c.id <= 2;
        if (c.id == kTransparencyId) {
            ok = WalkChannelRows(in, channelEnd, w, h, &values, [&](int32_t r, const uint8_t* v) {
                const int64_t row = (int64_t(y) + r) >> 7;
                // Tile by tile across the row: a tile shows when any of its transparencies is not 0.
                for (int32_t i = 0; i < w;) {
                    const int32_t next = std::min<int32_t>(w, int32_t((((int64_t(x) + i) >> 7) + 1) * 128 - x));
                    bool shows = false;
                    for (int32_t j = i; j < next; ++j) {
                        shows = shows || v[j] != 0;
                        binary = binary && (v[j] == 0 || v[j] == 255);
                    }
                    if (shows) layout.Mark((int64_t(x) + i) >> 7, row);
                    i = next;
                }
                return true;
            });
        } else if (colour && oneColour && !ignoreColour) {
            int first = -1;
            // A layer of many colours stays at 32 bits: the rest of this channel is passed over.
            ok = WalkChannelRows(in, channelEnd, w, h, &values, [&](int32_t, const uint8_t* v) {
                if (first < 0) first = v[0];
                for (int32_t i = 0; i < w && oneColour; ++i) oneColour = v[i] == first;
                return oneColour;
            });
        }
        if (!ok || !in->Seek(channelEnd)) {
            in->Seek(end);
            return false;
        }
    }
    if (scan->transparency) {
        scan->tiles = layout.Counts();
        scan->moved = moves ? layout.MovedCounts() : scan->tiles;
    }
    if (oneColour || ignoreColour) scan->bits = binary ? 1 : 8;
    return in->Seek(end);
}

}  // namespace tavu
