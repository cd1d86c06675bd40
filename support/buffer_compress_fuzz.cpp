// Fuzz target of the zlib block reader, which unpacks the chunks of documents and undo snapshots: the
// input is taken as a packed block, in a buffer of exactly its size, and unpacked into destinations of
// exactly the tile sizes. Whatever unpacks, and the input itself taken as plain data, must survive
// packing and unpacking into a destination of exactly the original size, and must be refused by one
// byte less.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/buffer_compress.h"

namespace {

void CheckRoundTrip(const uint8_t* data, int64_t length) {
    // Room for data that does not shrink: zlib's stored blocks add 5 bytes per 16 KiB, plus the
    // header and checksum.
    const int64_t room = length + length / 1000 + 64;
    std::unique_ptr<uint8_t[]> packed(new uint8_t[size_t(room)]);
    int64_t packedLength = -1;
    if (!tavu::DeflateBuffer(data, length, packed.get(), &packedLength, room) || packedLength <= 0)
        std::abort();
    std::unique_ptr<uint8_t[]> back(new uint8_t[size_t(length ? length : 1)]);
    int64_t unpacked = -1;
    if (!tavu::InflateBuffer(packed.get(), packedLength, back.get(), &unpacked, length) || unpacked != length)
        std::abort();
    if (length && std::memcmp(back.get(), data, size_t(length)) != 0) std::abort();
    if (length > 0 &&
        (tavu::InflateBuffer(packed.get(), packedLength, back.get(), &unpacked, length - 1) || unpacked != 0))
        std::abort();
    // A stream cut short is refused.
    if (tavu::InflateBuffer(packed.get(), packedLength - 1, back.get(), &unpacked, length) || unpacked != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<uint8_t[]> input(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(input.get(), data, size);

    for (int64_t limit : {2048, 16384, 65536}) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(limit)]);
        int64_t unpacked = -1;
        if (tavu::InflateBuffer(input.get(), int64_t(size), out.get(), &unpacked, limit)) {
            if (unpacked < 0 || unpacked > limit) std::abort();
            CheckRoundTrip(out.get(), unpacked);
        } else if (unpacked != 0) {
            std::abort();
        }
    }
    CheckRoundTrip(input.get(), int64_t(size));
    return 0;
}
