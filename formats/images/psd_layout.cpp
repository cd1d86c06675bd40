#include "formats/images/psd_layout.h"

#include <algorithm>
#include <cstring>

#include "formats/images/psd_input.h"
#include "image/bit_span.h"

namespace tavu {

namespace {
// Packets of the encoders: PackBitsEncode stops a packet at 125 bytes, PackBitsEncodeRun at 120.
constexpr int32_t kPacketLimit = 125;
constexpr int32_t kRunPacket = 120;
struct TReversedBits {
    uint8_t value[256];
    TReversedBits() {
        for (int i = 0; i < 256; ++i) {
            uint8_t b = uint8_t(i);
            ReverseBitOrder(b);
            value[i] = b;
        }
    }
};
const TReversedBits kReversed;

}  // namespace

uint8_t ReversedBitOrder(uint8_t b) { return kReversed.value[b]; }

bool IsResourceSignature(const uint8_t* bytes) { return std::memcmp(bytes, "8BIM", 4) == 0; }

void ParsePsdHeader(const uint8_t* b, TPsdHeader* header) {
    header->signature = std::memcmp(b, "8BPS", 4) == 0;
    header->version = LoadBe16(b + 4);
    header->channels = LoadBe16(b + 12);
    header->height = int32_t(LoadBe32(b + 14));
    header->width = int32_t(LoadBe32(b + 18));
    header->depth = LoadBe16(b + 22);
    header->mode = LoadBe16(b + 24);
}

bool ReadPsdHeader(CPsdInput* in, TPsdHeader* header) {
    uint8_t bytes[kPsdHeaderSize];
    if (!in->Read(bytes, kPsdHeaderSize)) return false;
    ParsePsdHeader(bytes, header);
    return true;
}

EPsdError CheckPsdHeader(const TPsdHeader& h) {
    if (!h.signature) return EPsdError::kNotPsd;
    // Version 2 is the large document format, whose lengths are 64 bits wide.
    if (h.version != 1) return EPsdError::kVersion;
    if (h.mode > kPsdModeRgb) return EPsdError::kColourMode;
    if (h.depth != (h.mode == kPsdModeBitmap ? 1 : 8)) return EPsdError::kDepth;
    if (h.channels < 1 || h.channels > kPsdMaxChannels) return EPsdError::kDamaged;
    if (h.width < 1 || h.width > kPsdMaxSide || h.height < 1 || h.height > kPsdMaxSide) return EPsdError::kSize;
    return EPsdError::kNone;
}

EPsdError ReadCheckedPsdHeader(CPsdInput* in, TPsdHeader* header) {
    const int64_t start = in->Position();
    if (ReadPsdHeader(in, header)) return CheckPsdHeader(*header);
    uint8_t signature[4] = {};
    in->Seek(start);
    return in->Read(signature, 4) && std::memcmp(signature, "8BPS", 4) == 0 ? EPsdError::kDamaged
                                                                             : EPsdError::kNotPsd;
}

int32_t PsdMergedDepth(const TPsdHeader& h) {
    if (h.channels == 1 && h.mode == kPsdModeGrey) return 8;
    if (h.channels == 1 && h.mode == kPsdModeBitmap) return 1;
    return 32;
}

int64_t PsdPlaneRowBytes(const TPsdHeader& h) {
    return h.mode == kPsdModeBitmap ? (int64_t(h.width) + 7) / 8 : int64_t(h.width);
}

int32_t PackBitsEncode(const uint8_t* source, int32_t n, uint8_t* destination) {
    uint8_t* out = destination;
    int32_t i = 0;
    while (i < n) {
        const int32_t start = i;
        const bool run = i + 1 < n && source[i + 1] == source[i];
        int32_t count = 1;
        if (run) {
            while (start + count < n && count < kPacketLimit && source[start + count] == source[start]) ++count;
            *out++ = uint8_t(1 - count);
            *out++ = source[start];
        } else {
            while (start + count < n && count < kPacketLimit &&
                   source[start + count] != source[start + count - 1])
                ++count;
            *out++ = uint8_t(count - 1);
            std::memcpy(out, source + start, size_t(count));
            out += count;
        }
        i = start + count;
    }
    return int32_t(out - destination);
}

int32_t PackBitsEncodeRun(int32_t n, uint8_t value, uint8_t* destination) {
    uint8_t* out = destination;
    for (int32_t k = 0; k < n / kRunPacket; ++k) {
        *out++ = uint8_t(1 - kRunPacket);
        *out++ = value;
    }
    if (const int32_t rest = n % kRunPacket) {
        *out++ = uint8_t(1 - rest);
        *out++ = value;
    }
    return int32_t(out - destination);
}

bool CPackBitsReader::Decode(uint8_t* destination, int64_t n) {
    if (n > left_) return false;
    while (n > 0) {
        if (literal_ > 0) {
            const int32_t take = int32_t(std::min<int64_t>(n, literal_));
            if (in_->Position() + take > limit_ || !in_->Read(destination, take)) return false;
            destination += take;
            literal_ -= take;
            n -= take;
            left_ -= take;
            continue;
        }
        if (run_ > 0) {
            const int32_t take = int32_t(std::min<int64_t>(n, run_));
            std::memset(destination, runByte_, size_t(take));
            destination += take;
            run_ -= take;
            n -= take;
            left_ -= take;
            continue;
        }
        uint8_t header;
        if (in_->Position() >= limit_ || !in_->Byte(&header)) return false;
        const int8_t h = int8_t(header);
        if (h == -128) continue;
        const int32_t count = h >= 0 ? h + 1 : 1 - h;
        // The packets of one plane give exactly its bytes; one reaching past them is damage.
        if (count > left_) return false;
        if (h >= 0) {
            literal_ = count;
        } else {
            if (in_->Position() >= limit_ || !in_->Byte(&runByte_)) return false;
            run_ = count;
        }
    }
    return true;
}

bool PackBitsDecode(const uint8_t* source, int64_t sourceSize, uint8_t* destination, int64_t expected,
                    int64_t* used) {
    CPsdInput in;
    in.OpenMemory(source, size_t(sourceSize));
    CPackBitsReader reader(&in, sourceSize, expected);
    const bool ok = reader.Decode(destination, expected);
    if (used) *used = in.Position();
    return ok;
}

bool ReadRowByteCounts(CPsdInput* in, int64_t rows) { return in->Skip(rows * 2); }

bool ScanPsdResources(CPsdInput* in, const TPsdResourceHandler& handler) {
    uint32_t length;
    if (!in->U32(&length) || int64_t(length) > in->Left()) return false;
    const int64_t end = in->Position() + length;
    while (in->Position() + 4 <= end) {
        uint8_t signature[4];
        if (!in->Read(signature, 4) || !IsResourceSignature(signature)) break;
        uint16_t id;
        uint8_t nameLength;
        if (!in->U16(&id) || !in->Byte(&nameLength) || !in->Skip(nameLength)) return false;
        if ((in->Position() & 1) && !in->Skip(1)) return false;
        uint32_t size;
        if (!in->U32(&size)) return false;
        const int64_t dataStart = in->Position();
        if (int64_t(size) > end - dataStart) return false;
        handler(id, size);
        int64_t next = dataStart + size;
        if (next & 1) ++next;
        if (!in->Seek(std::min(next, end))) return false;
    }
    return in->Seek(end);
}

}  // namespace tavu
