#include "formats/images/psd_merged.h"

#include <algorithm>
#include <cstring>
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

}  // namespace tavu
