// The PSD file layout (version 1, 8 bits per channel, 1 bit in bitmap mode) that the writer produces
// and the readers accept: big-endian fields, the 26-byte header, PackBits packets and the image
// resource blocks.
#pragma once

#include <cstdint>
#include <functional>

namespace tavu {

class CPsdInput;

// A version 1 file holds at most this many pixels on a side.
constexpr int32_t kPsdMaxSide = 30000;
// Photoshop's own limit of channels per image.
constexpr int32_t kPsdMaxChannels = 56;
constexpr int32_t kPsdHeaderSize = 26;

constexpr uint16_t kPsdModeBitmap = 0;
constexpr uint16_t kPsdModeGrey = 1;
constexpr uint16_t kPsdModeIndexed = 2;
constexpr uint16_t kPsdModeRgb = 3;

constexpr uint16_t kPsdResourceResolution = 1005;
constexpr uint16_t kPsdResourceTargetLayer = 1024;
constexpr uint16_t kPsdResourceThumbnail = 1036;

constexpr uint16_t kPsdCompressionRaw = 0;
constexpr uint16_t kPsdCompressionPackBits = 1;

// An indexed file's palette: 256 red values, then 256 green, then 256 blue.
constexpr int32_t kPsdPaletteSize = 768;

// Why a PSD file was refused or could not be written (psd_messages.cpp holds the texts).
enum class EPsdError : uint8_t {
    kNone,
    kCannotOpen,
    kNotPsd,
    kVersion,
    kColourMode,
    kDepth,
    // Width or height outside 1 .. kPsdMaxSide, what the format allows.
    kSize,
    // Within what the format allows, but larger than the use in force may take (a brush tip, a
    // pattern ...): the reader notes the reason, naming the use (image/picture_limits.h).
    kTooLargeForUse,
    kCompression,
    kDamaged,
    kTooManyLayers,
    // Reading the file would hold more than a document may take or the program can still have: the
    // reader notes the reason, with the memory needed (formats/images/picture_failure.h).
    kTooMuchMemory,
    kNoMemory,
    kTooLarge,
    // The layers written take more than the 4 GB a PSD file keeps them in.
    kLayersTooLarge,
    kCannotCreate,
    kWriteFailed,
};

// The program runs on little-endian hosts only, so every multi-byte field is swapped.
constexpr bool HostIsLittleEndian() { return true; }

inline uint16_t LoadBe16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t LoadBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void StoreBe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void StoreBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A bitmap row keeps its leftmost pixel in the most significant bit, the program's 1-bit rows in the
// least: every byte is reversed on the way in and out.
uint8_t ReversedBitOrder(uint8_t b);

// The four bytes are "8BIM".
bool IsResourceSignature(const uint8_t* bytes);

struct TPsdHeader {
    bool signature = false;  // "8BPS"
    uint16_t version = 0;
    uint16_t channels = 0;
    int32_t height = 0;
    int32_t width = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
};

// The 26 header bytes as fields, unchecked.
void ParsePsdHeader(const uint8_t* bytes, TPsdHeader* header);
// Reads and parses the header at the input's position.
bool ReadPsdHeader(CPsdInput* in, TPsdHeader* header);
// What every reader checks before it allocates anything: the signature, version 1, a colour mode of
// 0 to 3, 8 bits per channel (1 in bitmap mode), 1 to 56 channels and sides of 1 to 30000 pixels.
EPsdError CheckPsdHeader(const TPsdHeader& header);
// ReadPsdHeader and CheckPsdHeader at the input's position; a file too short for a header is damaged
// when it starts with "8BPS" and no PSD file otherwise.
EPsdError ReadCheckedPsdHeader(CPsdInput* in, TPsdHeader* header);
// The depth of a layer made from the merged image: 8 for one channel in greyscale mode, 1 for one
// channel in bitmap mode, else 32.
int32_t PsdMergedDepth(const TPsdHeader& header);
// Bytes of one row of a merged-image plane: the width, or ceil(width / 8) in bitmap mode.
int64_t PsdPlaneRowBytes(const TPsdHeader& header);

// PackBits. A packet is a header byte h read as signed: 0 to 127 announce h + 1 literal bytes, -1 to
// -127 one byte standing for 1 - h copies; -128 is no packet at all and is passed over.
//
// The most bytes PackBitsEncode writes for n source bytes: a literal may end after two bytes when the
// next byte repeats its last one, so the worst row costs a header for every two bytes.
constexpr int64_t PackBitsBound(int64_t n) { return n + n / 2 + 2; }
// One row: runs of equal bytes and literals of at most 125 bytes each; a literal ends at the first
// byte equal to its predecessor, which stays in the literal. Answers the bytes written.
int32_t PackBitsEncode(const uint8_t* source, int32_t n, uint8_t* destination);
// n copies of one byte: packets of 120 copies, then one of the remainder. Answers the bytes written.
int32_t PackBitsEncodeRun(int32_t n, uint8_t value, uint8_t* destination);

// Decodes one plane of PackBits packets from the input as a stream, so that its rows can be taken
// one at a time although a packet may run on from one row into the next. The packets must give
// exactly the plane's byte count without reading past the limit.
class CPackBitsReader {
public:
    CPackBitsReader(CPsdInput* in, int64_t limit, int64_t expected) : in_(in), limit_(limit), left_(expected) {}
    // The next n bytes of the plane; false when the data ends before the limit gives them, or a
    // packet would give more than the plane holds.
    bool Decode(uint8_t* destination, int64_t n);

private:
    CPsdInput* in_;
    int64_t limit_;
    int64_t left_;          // bytes of the plane not yet given out
    int32_t literal_ = 0;   // literal bytes of the open packet still to copy
    int32_t run_ = 0;       // copies of runByte_ still to give
    uint8_t runByte_ = 0;
};

// The whole plane from memory; *used receives the source bytes consumed. False when the source
// does not give exactly `expected` bytes; nothing is written past destination + expected.
bool PackBitsDecode(const uint8_t* source, int64_t sourceSize, uint8_t* destination, int64_t expected,
                    int64_t* used);

// Passes over the table of 16-bit row byte counts that precedes PackBits data (the decoder does not
// need it). False when the input ends first.
bool ReadRowByteCounts(CPsdInput* in, int64_t rows);

// Walks the image resource section at the input's position: for each "8BIM" block, the handler is
// called with its ID and data size and the input at the data; the scan then goes on at the next even
// position after the data, stops at a block of another signature and leaves the input at the
// section's end. False when the section or a block reaches past the end of the file.
using TPsdResourceHandler = std::function<void(uint16_t id, uint32_t size)>;
bool ScanPsdResources(CPsdInput* in, const TPsdResourceHandler& handler);

}  // namespace tavu
