#include "commands/clipboard_transfer.h"

#include <cstring>

#include "formats/images/clipboard_picture.h"
#include "formats/images/picture_failure.h"
#include "platform/clipboard.h"
#include "platform/dib_header.h"
#include "platform/little_endian.h"
#include "support/message_catalogue.h"

namespace tavu {

CClipboardBracket::CClipboardBracket() : open(platform::OpenClipboard()) {}

CClipboardBracket::~CClipboardBracket() {
    if (open) platform::CloseClipboard();
}

bool CClipboardBracket::Close() {
    const bool ok = open && platform::CloseClipboard();
    open = false;
    return ok;
}

namespace {

constexpr char kMagic[4] = {'T', 'A', 'V', 'U'};

uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// A zeroed bitmap block of the grid's size with its header and palette written; rows start at
// *bits. Empty when the size does not fit a bitmap.
std::vector<uint8_t> NewDib(int32_t width, int32_t height, int bitCount, int32_t paletteCount, int64_t* stride,
                            uint8_t** bits) {
    *stride = platform::DibRowStride(width, bitCount);
    const int64_t imageBytes = *stride * height;
    const int64_t total = int64_t(platform::kDibInfoHeaderSize) + 4 * paletteCount + imageBytes;
    if (width <= 0 || height <= 0 || total > (int64_t(1) << 31)) return {};
    std::vector<uint8_t> block(size_t(total), 0);
    platform::DibInfoHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = uint16_t(bitCount);
    h.sizeImage = uint32_t(imageBytes);
    h.clrUsed = h.clrImportant = uint32_t(paletteCount);
    platform::WriteDibInfoHeader(h, block.data());
    *bits = block.data() + platform::kDibInfoHeaderSize + 4 * paletteCount;
    return block;
}

bool PutDibWithMarker(const std::vector<uint8_t>& dib) {
    CClipboardBracket bracket;
    if (!bracket.open || dib.empty()) return false;
    platform::EmptyClipboard();
    if (!platform::SetClipboardData(platform::kClipboardDib, dib)) return false;
    TClipHeader marker;
    marker.tag = kClipTagImage;
    SetClipboardBlock(marker, nullptr, false);
    return bracket.Close();
}

}  // namespace

TClipHeader::TClipHeader() {
    std::memcpy(magic, kMagic, 4);
}

bool SetClipboardBlock(const TClipHeader& header, const uint8_t* payload, bool emptyFirst) {
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    if (emptyFirst) platform::EmptyClipboard();
    std::vector<uint8_t> block(kClipHeaderSize + header.length, 0);
    std::memcpy(block.data(), header.magic, 4);
    Store32(block.data() + 4, uint32_t(header.tag));
    Store32(block.data() + 8, header.length);
    if (payload && header.length) std::memcpy(block.data() + kClipHeaderSize, payload, header.length);
    return platform::SetClipboardData(platform::kClipboardPrivate, block) && bracket.Close();
}

bool GetClipboardBlock(TClipHeader* header, std::vector<uint8_t>* payload) {
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    std::vector<uint8_t> block;
    if (!platform::GetClipboardData(platform::kClipboardPrivate, block)) return false;
    // Another program's data under the same number is not ours.
    if (block.size() < kClipHeaderSize || std::memcmp(block.data(), kMagic, 4) != 0) return false;
    std::memcpy(header->magic, block.data(), 4);
    header->tag = int32_t(Load32(block.data() + 4));
    header->length = Load32(block.data() + 8);
    if (payload) {
        payload->clear();
        if (header->length > block.size() - kClipHeaderSize) return false;
        payload->assign(block.begin() + kClipHeaderSize, block.begin() + kClipHeaderSize + header->length);
    }
    return true;
}

void ClearClipboard() {
    CClipboardBracket bracket;
    if (bracket.open) platform::EmptyClipboard();
    bracket.Close();
}

std::vector<uint8_t> MakeDib32FromTiles(const CImageTile32& grid) {
    int64_t stride;
    uint8_t* bits;
    std::vector<uint8_t> dib = NewDib(int32_t(grid.width), int32_t(grid.height), 32, 0, &stride, &bits);
    if (dib.empty()) return dib;
    for (int32_t y = 0; y < int32_t(grid.height); ++y) {
        uint8_t* row = bits + (int64_t(grid.height) - 1 - y) * stride;
        for (int32_t x = 0; x < int32_t(grid.width); ++x) Store32(row + 4 * x, grid.GetPixel(x, y));
    }
    return dib;
}

std::vector<uint8_t> MakeDib8FromTiles(const CImageTile8& grid) {
    int64_t stride;
    uint8_t* bits;
    std::vector<uint8_t> dib = NewDib(int32_t(grid.width), int32_t(grid.height), 8, 256, &stride, &bits);
    if (dib.empty()) return dib;
    uint8_t* palette = dib.data() + platform::kDibInfoHeaderSize;
    for (int i = 0; i < 256; ++i) palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(255 - i);
    for (int32_t y = 0; y < int32_t(grid.height); ++y) {
        uint8_t* row = bits + (int64_t(grid.height) - 1 - y) * stride;
        for (int32_t x = 0; x < int32_t(grid.width); ++x) row[x] = grid.GetPixel(x, y);
    }
    return dib;
}

std::vector<uint8_t> MakeDib1FromTiles(const CImageTile1& grid) {
    int64_t stride;
    uint8_t* bits;
    std::vector<uint8_t> dib = NewDib(int32_t(grid.width), int32_t(grid.height), 1, 2, &stride, &bits);
    if (dib.empty()) return dib;
    uint8_t* palette = dib.data() + platform::kDibInfoHeaderSize;
    palette[4] = palette[5] = palette[6] = 255;  // entry 0 black, entry 1 white
    for (int32_t y = 0; y < int32_t(grid.height); ++y) {
        uint8_t* row = bits + (int64_t(grid.height) - 1 - y) * stride;
        for (int32_t x = 0; x < int32_t(grid.width); ++x)
            if (!grid.GetPixel(x, y)) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    return dib;
}

bool CopyTile32ToClipboard(const CImageTile32& grid) {
    return PutDibWithMarker(MakeDib32FromTiles(grid));
}

bool CopyTile8ToClipboard(const CImageTile8& grid) {
    return PutDibWithMarker(MakeDib8FromTiles(grid));
}

bool CopyTile1ToClipboard(const CImageTile1& grid) {
    return PutDibWithMarker(MakeDib1FromTiles(grid));
}

int32_t CopyTextToClipboard(const std::string& text) {
    CClipboardBracket bracket;
    if (!bracket.open) return 0;
    platform::EmptyClipboard();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return platform::SetClipboardData(platform::kClipboardText, bytes) && bracket.Close() ? 1 : 0;
}

bool ReadDibFromBlock(const std::vector<uint8_t>& block, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth) {
    return ReadClipboardDib(block.data(), block.size(), image32, image8, image1, depth);
}

bool ReadDibFromClipboard(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth) {
    CClipboardBracket bracket;
    if (!bracket.open) return false;
    std::vector<uint8_t> block;
    if (platform::GetClipboardData(platform::kClipboardDib, block))
        return ReadDibFromBlock(block, image32, image8, image1, depth);
    // Another program's picture, as the file it offers.
    return ReadClipboardPictureFile(image32, image8, image1, depth);
}

std::string TakeClipboardPictureRefusal() {
    std::string why = TakePictureFailure();
    return why.empty() ? GetMessageText(2) : why;
}

bool IsDibOnClipboard() {
    CClipboardBracket bracket;
    return bracket.open &&
           (platform::IsClipboardFormatAvailable(platform::kClipboardDib) || IsClipboardPictureFileOffered());
}

bool IsOwnImageOnClipboard() {
    TClipHeader header;
    return GetClipboardBlock(&header, nullptr) && header.tag == kClipTagImage;
}

std::vector<uint8_t> EncodeObjectRef(const TClipObjectRef& ref) {
    std::vector<uint8_t> out(16 + 4 * ref.objects.size());
    Store32(out.data(), ref.window);
    Store32(out.data() + 4, uint32_t(ref.layerIndex));
    Store32(out.data() + 8, uint32_t(ref.objectCount));
    Store32(out.data() + 12, uint32_t(ref.objects.size()));
    for (size_t i = 0; i < ref.objects.size(); ++i) Store32(out.data() + 16 + 4 * i, uint32_t(ref.objects[i]));
    return out;
}

bool DecodeObjectRef(const std::vector<uint8_t>& payload, TClipObjectRef* ref) {
    if (payload.size() < 16) return false;
    const uint32_t n = Load32(payload.data() + 12);
    if (n > (payload.size() - 16) / 4 || payload.size() != 16 + size_t(n) * 4) return false;
    ref->window = Load32(payload.data());
    ref->layerIndex = int32_t(Load32(payload.data() + 4));
    ref->objectCount = int32_t(Load32(payload.data() + 8));
    ref->objects.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t index = int32_t(Load32(payload.data() + 16 + 4 * i));
        if (index < 0 || index >= ref->objectCount) return false;
        ref->objects[i] = index;
    }
    return true;
}

}  // namespace tavu
