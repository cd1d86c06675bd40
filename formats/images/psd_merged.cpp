#include "formats/images/psd_merged.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/images/psd_input.h"

namespace tavu {

uint32_t MattePixelOnWhite(uint32_t pixel) {
    const uint8_t a = uint8_t(pixel >> 24);
    if (a == 255) return pixel;
    return uint32_t(a) << 24 | uint32_t(MatteOnWhite(uint8_t(pixel >> 16), a)) << 16 |
           uint32_t(MatteOnWhite(uint8_t(pixel >> 8), a)) << 8 | MatteOnWhite(uint8_t(pixel), a);
}

uint32_t UnmattePixelFromWhite(uint32_t pixel) {
    const uint8_t a = uint8_t(pixel >> 24);
    if (a == 255) return pixel;
    return uint32_t(a) << 24 | uint32_t(UnmatteFromWhite(uint8_t(pixel >> 16), a)) << 16 |
           uint32_t(UnmatteFromWhite(uint8_t(pixel >> 8), a)) << 8 | UnmatteFromWhite(uint8_t(pixel), a);
}

EPsdError ReadPsdStart(CPsdInput* in, TPsdHeader* header, uint8_t* palette, const TPsdResourceHandler& handler) {
    const EPsdError check = ReadCheckedPsdHeader(in, header);
    if (check != EPsdError::kNone) return check;
    std::memset(palette, 0, kPsdPaletteSize);
    uint32_t length;
    if (!in->U32(&length) || int64_t(length) > in->Left()) return EPsdError::kDamaged;
    const int64_t end = in->Position() + length;
    if (header->mode == kPsdModeIndexed && !in->Read(palette, std::min<int64_t>(length, kPsdPaletteSize)))
        return EPsdError::kDamaged;
    // Other modes have no colour data; whatever a writer put there is passed over whole.
    if (!in->Seek(end)) return EPsdError::kDamaged;
    if (!ScanPsdResources(in, handler)) return EPsdError::kDamaged;
    return EPsdError::kNone;
}

bool ReadLayerSectionLength(CPsdInput* in, uint32_t* length, int64_t* end) {
    if (!in->U32(length) || int64_t(*length) > in->Left()) return false;
    *end = in->Position() + *length;
    return true;
}

bool MergedImageFits(const CPsdInput& in, const TPsdHeader& header) {
    const int64_t plane = PsdPlaneRowBytes(header) * header.height;
    // The compression field, then either raw planes or a row table and packets.
    const int64_t raw = plane * header.channels;
    const int64_t packed = int64_t(header.channels) * (header.height * 2 + PackBitsMinimumInput(plane));
    return in.Left() >= 2 + std::min(raw, packed);
}

EPsdError ReadPsdMergedImage(CPsdInput* in, const TPsdHeader& header, const TPsdRowStore& store,
                             TProgressCallback progress) {
    uint16_t compression;
    if (!in->U16(&compression)) return EPsdError::kDamaged;
    if (compression != kPsdCompressionRaw && compression != kPsdCompressionPackBits) return EPsdError::kCompression;
    const int32_t planes = header.channels, h = header.height;
    const int64_t rowBytes = PsdPlaneRowBytes(header);
    const bool packBits = compression == kPsdCompressionPackBits;
    if (packBits && !ReadRowByteCounts(in, int64_t(planes) * h)) return EPsdError::kDamaged;
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    const int64_t totalRows = int64_t(planes) * h;
    for (int32_t c = 0; c < planes; ++c) {
        CPackBitsReader packets(in, in->Size(), rowBytes * h);
        for (int32_t y = 0; y < h; ++y) {
            const bool read = packBits ? packets.Decode(row.data(), rowBytes) : in->Read(row.data(), rowBytes);
            if (!read) return EPsdError::kDamaged;
            store(c, y, row.data());
            ReportProgressRatio(progress, int32_t((int64_t(c) * h + y) * 1000 / totalRows), 1000);
        }
    }
    return EPsdError::kNone;
}

bool ReadPsdMergedRows(CPsdInput* in, const TPsdHeader& header, const TPsdPlanesStore& store,
                       TProgressCallback progress) {
    const int64_t start = in->Position();
    const int32_t planes = header.channels, h = header.height;
    const int64_t rowBytes = PsdPlaneRowBytes(header);
    uint16_t compression;
    if (planes < 2 || planes > kPsdMaxChannels || !in->U16(&compression) ||
        (compression != kPsdCompressionRaw && compression != kPsdCompressionPackBits)) {
        in->Seek(start);
        return false;
    }
    const bool packBits = compression == kPsdCompressionPackBits;
    // Where each plane's data begin, and where the last one must end at the latest.
    std::vector<int64_t> begins(size_t(planes) + 1);
    int64_t at = in->Position();
    if (packBits) {
        const int64_t tableBytes = int64_t(planes) * h * 2;
        if (tableBytes > in->Left()) {
            in->Seek(start);
            return false;
        }
        std::vector<uint8_t> table(static_cast<size_t>(tableBytes));
        in->Read(table.data(), tableBytes);
        at += tableBytes;
        for (int32_t c = 0; c < planes; ++c) {
            begins[size_t(c)] = at;
            for (int32_t y = 0; y < h; ++y) {
                const size_t i = (size_t(c) * size_t(h) + size_t(y)) * 2;
                at += int64_t(table[i]) << 8 | table[i + 1];
            }
        }
    } else {
        for (int32_t c = 0; c < planes; ++c, at += rowBytes * h) begins[size_t(c)] = at;
    }
    begins[size_t(planes)] = packBits ? in->Size() : at;
    // The first plane is read through the input itself, the others through readers of their own.
    std::vector<std::unique_ptr<CPsdInput>> beside;
    std::vector<CPsdInput*> inputs(size_t(planes), in);
    std::vector<CPackBitsReader> packets;
    bool ok = true;
    for (int32_t c = 0; c < planes && ok; ++c) {
        if (c > 0) {
            beside.push_back(std::make_unique<CPsdInput>());
            beside.back()->OpenBeside(*in);
            inputs[size_t(c)] = beside.back().get();
        }
        ok = inputs[size_t(c)]->Seek(begins[size_t(c)]);
        packets.emplace_back(inputs[size_t(c)], in->Size(), rowBytes * h);
    }
    std::vector<uint8_t> rows(size_t(rowBytes) * size_t(planes));
    std::vector<const uint8_t*> pointers(static_cast<size_t>(planes));
    for (int32_t c = 0; c < planes; ++c) pointers[size_t(c)] = rows.data() + size_t(c) * size_t(rowBytes);
    for (int32_t y = 0; y < h && ok; ++y) {
        for (int32_t c = 0; c < planes && ok; ++c) {
            uint8_t* row = rows.data() + size_t(c) * size_t(rowBytes);
            ok = packBits ? packets[size_t(c)].Decode(row, rowBytes) : inputs[size_t(c)]->Read(row, rowBytes);
        }
        if (!ok) break;
        store(y, pointers.data());
        ReportProgressRatio(progress, y, h);
    }
    // Read plane by plane, each plane would begin where the one before it ended: only then are the
    // rows the same.
    for (int32_t c = 0; c + 1 < planes && ok; ++c) ok = inputs[size_t(c)]->Position() == begins[size_t(c) + 1];
    if (!ok) {
        in->Seek(start);
        return false;
    }
    return in->Seek(inputs[size_t(planes) - 1]->Position());
}

}  // namespace tavu
