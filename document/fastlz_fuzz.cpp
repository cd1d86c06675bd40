// Fuzz target of the block packer: the input is taken as a packed block and decompressed at the
// three tile sizes into buffers of exactly that size, so the sanitizers see any read or write
// outside them; whatever decompresses, and the input itself taken as plain data, must survive a
// round trip through both compression levels.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/fastlz.h"

namespace {

// Plain data through both levels and back, into an output of exactly the original size.
void CheckRoundTrip(const uint8_t* data, int32_t length) {
    if (length <= 0) return;
    std::unique_ptr<uint8_t[]> packed(new uint8_t[size_t(length) * 2 + 66]);
    std::unique_ptr<uint8_t[]> back(new uint8_t[size_t(length)]);
    for (int32_t level = 1; level <= 2; ++level) {
        const int32_t n = tavu::FastLzCompressLevel(level, data, length, packed.get());
        if (n <= 0 || n > length + length / 32 + 1) std::abort();
        if (tavu::FastLzDecompress(packed.get(), n, back.get(), length) != length) std::abort();
        if (std::memcmp(back.get(), data, size_t(length)) != 0) std::abort();
        // One byte less room must be refused.
        if (tavu::FastLzDecompress(packed.get(), n, back.get(), length - 1) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const int32_t length = int32_t(size);
    // A copy of exactly the input's size, so that a read past its end is caught.
    std::unique_ptr<uint8_t[]> input(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(input.get(), data, size);

    for (int32_t limit : {2048, 16384, 65536}) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(limit)]);
        const int32_t n = tavu::FastLzDecompress(input.get(), length, out.get(), limit);
        if (n < 0 || n > limit) std::abort();
        CheckRoundTrip(out.get(), n);
    }
    CheckRoundTrip(input.get(), length);
    return 0;
}
