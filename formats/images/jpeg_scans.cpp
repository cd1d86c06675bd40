#include "formats/images/jpeg_scans.h"

#include <algorithm>
#include <cstring>

#include "image/picture_limits.h"

namespace tavu {

namespace {

constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;

// The bytes of a file or of a block in memory, one at a time or passed over in runs.
class CMarkerInput {
public:
    CMarkerInput(const uint8_t* data, size_t size) : next_(data), end_(data + size) {}
    explicit CMarkerInput(std::FILE* file) : file_(file), buffer_(size_t(1) << 16) {}

    bool Byte(uint8_t* b) {
        if (next_ == end_ && !Refill()) return false;
        *b = *next_++;
        return true;
    }
    bool Skip(int64_t n) {
        while (n > 0) {
            if (next_ == end_ && !Refill()) return false;
            const int64_t take = std::min<int64_t>(n, end_ - next_);
            next_ += take;
            n -= take;
        }
        return true;
    }
    // Passes over everything up to the next 0xFF byte, which is read next.
    bool SkipToFF() {
        for (;;) {
            if (const void* ff = std::memchr(next_, 0xFF, size_t(end_ - next_))) {
                next_ = static_cast<const uint8_t*>(ff);
                return true;
            }
            next_ = end_;
            if (!Refill()) return false;
        }
    }

private:
    bool Refill() {
        if (!file_) return false;
        const size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        next_ = buffer_.data();
        end_ = next_ + n;
        return n > 0;
    }

    std::FILE* file_ = nullptr;
    std::vector<uint8_t> buffer_;
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
};

// The code of the next marker: bytes before its 0xFF are passed over, fill bytes (more 0xFF) are
// swallowed, and a stuffed zero (0xFF 0x00) is no marker; so the decoder finds it too.
bool NextMarker(CMarkerInput* in, uint8_t* marker) {
    for (;;) {
        uint8_t c;
        if (!in->SkipToFF() || !in->Byte(&c)) return false;
        do {
            if (!in->Byte(&c)) return false;
        } while (c == 0xFF);
        if (c != 0) {
            *marker = c;
            return true;
        }
    }
}

bool IsRestart(uint8_t marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers without a length field: the restart markers, TEM and the start of the image.
bool HasNoLength(uint8_t marker) {
    return IsRestart(marker) || marker == 0x01 || marker == kStartOfImage;
}

// The scan header's components, then the entropy-coded data up to the marker that ends them,
// which is left in *marker. False where the data end or the header cannot be one.
bool ReadScan(CMarkerInput* in, int32_t length, TJpegScan* scan, uint8_t* marker) {
    uint8_t count;
    if (!in->Byte(&count) || count < 1 || count > 4 || length != 6 + 2 * count) return false;
    scan->count = count;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t tables;
        if (!in->Byte(&scan->ids[i]) || !in->Byte(&tables)) return false;
    }
    // Spectral selection and successive approximation.
    if (!in->Skip(3)) return false;
    for (;;) {
        if (!NextMarker(in, marker)) return false;
        if (!IsRestart(*marker)) return true;
    }
}

std::vector<TJpegScan> ListScans(CMarkerInput* in) {
    std::vector<TJpegScan> scans;
    uint8_t ff, code;
    if (!in->Byte(&ff) || !in->Byte(&code) || ff != 0xFF || code != kStartOfImage) return scans;
    uint8_t marker;
    bool pending = false;
    while (scans.size() <= size_t(kMaxJpegScans)) {
        if (!pending && !NextMarker(in, &marker)) break;
        pending = false;
        if (marker == kEndOfImage) break;
        if (HasNoLength(marker)) continue;
        uint8_t high, low;
        if (!in->Byte(&high) || !in->Byte(&low)) break;
        const int32_t length = high << 8 | low;
        if (marker != kStartOfScan) {
            // The decoder passes over nothing more where a length is shorter than its own field.
            if (!in->Skip(std::max(length - 2, 0))) break;
            continue;
        }
        TJpegScan scan;
        const bool whole = ReadScan(in, length, &scan, &marker);
        if (scan.count > 0) scans.push_back(scan);
        if (!whole) break;
        pending = true;
    }
    return scans;
}

}  // namespace

std::vector<TJpegScan> ListJpegScans(const uint8_t* data, size_t size) {
    CMarkerInput in(data, size);
    return ListScans(&in);
}

std::vector<TJpegScan> ListJpegScans(std::FILE* file) {
    const long at = std::ftell(file);
    std::rewind(file);
    CMarkerInput in(file);
    std::vector<TJpegScan> scans = ListScans(&in);
    std::fseek(file, at < 0 ? 0 : at, SEEK_SET);
    return scans;
}

int64_t JpegScanBlocks(const jpeg_decompress_struct& cinfo, const jpeg_component_info* const* components,
                       int count) {
    if (count == 1) return int64_t(components[0]->width_in_blocks) * components[0]->height_in_blocks;
    // An interleaved scan goes over whole units of every component's blocks.
    const int64_t h = std::max(cinfo.max_h_samp_factor, 1), v = std::max(cinfo.max_v_samp_factor, 1);
    const int64_t units = (int64_t(cinfo.image_width) + 8 * h - 1) / (8 * h) *
                          ((int64_t(cinfo.image_height) + 8 * v - 1) / (8 * v));
    int64_t perUnit = 0;
    for (int i = 0; i < count; ++i)
        perUnit += int64_t(components[i]->h_samp_factor) * components[i]->v_samp_factor;
    return units * perUnit;
}

std::string JpegScansRefusal(const jpeg_decompress_struct& cinfo, int64_t scans, int64_t blocks) {
    if (scans > kMaxJpegScans) return "the file has more than " + std::to_string(kMaxJpegScans) + " scans";
    const int64_t w = cinfo.image_width, h = cinfo.image_height;
    // A block is 8 x 8 pixels of its component.
    if (!IsPictureWorkAllowed(w, h, blocks * 64)) return PictureWorkRefusal(w, h);
    return std::string();
}

std::string ListedJpegScansRefusal(const jpeg_decompress_struct& cinfo, const uint8_t* data, size_t size,
                                   std::FILE* file) {
    const std::vector<TJpegScan> scans = file ? ListJpegScans(file) : ListJpegScans(data, size);
    int64_t blocks = 0;
    for (const TJpegScan& scan : scans) {
        const jpeg_component_info* components[4];
        int found = 0;
        for (int i = 0; i < scan.count; ++i)
            for (int c = 0; c < cinfo.num_components; ++c)
                if (cinfo.comp_info[c].component_id == scan.ids[i]) {
                    components[found++] = &cinfo.comp_info[c];
                    break;
                }
        // A scan of a component the frame does not have is refused by the decoder itself.
        if (found > 0) blocks += JpegScanBlocks(cinfo, components, found);
    }
    return JpegScansRefusal(cinfo, int64_t(scans.size()), blocks);
}

}  // namespace tavu
