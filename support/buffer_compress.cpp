#include "support/buffer_compress.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace tavu {

namespace {

// zlib counts in uInt; larger blocks are handed over in pieces of this size, which gives the same
// stream as one call with the whole block.
constexpr int64_t kMaxPiece = std::numeric_limits<uInt>::max();

// Moves as much of the remaining input and output into the stream's windows as its counters allow.
void Feed(z_stream& z, const Bytef*& in, int64_t& inLeft, Bytef*& out, int64_t& outLeft) {
    if (z.avail_in == 0 && inLeft > 0) {
        const int64_t n = std::min(inLeft, kMaxPiece);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = uInt(n);
        in += n;
        inLeft -= n;
    }
    if (z.avail_out == 0 && outLeft > 0) {
        const int64_t n = std::min(outLeft, kMaxPiece);
        z.next_out = out;
        z.avail_out = uInt(n);
        out += n;
        outLeft -= n;
    }
}

// True when zlib stopped for want of a window that the caller's block can still refill.
bool NeedsMore(const z_stream& z, int64_t inLeft, int64_t outLeft) {
    return (z.avail_in == 0 && inLeft > 0) || (z.avail_out == 0 && outLeft > 0);
}

}  // namespace

bool DeflateBuffer(const void* source, int64_t sourceLength, void* destination, int64_t* packedLength,
                   int64_t destinationCapacity) {
    *packedLength = 0;
    if (sourceLength < 0 || destinationCapacity < 0) return false;
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const Bytef* in = static_cast<const Bytef*>(source);
    Bytef* out = static_cast<Bytef*>(destination);
    Bytef spare = 0;
    z.next_out = destinationCapacity > 0 ? out : &spare;
    int64_t inLeft = sourceLength, outLeft = destinationCapacity;
    int result;
    do {
        Feed(z, in, inLeft, out, outLeft);
        result = deflate(&z, inLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
    } while (result == Z_OK && NeedsMore(z, inLeft, outLeft));
    const int64_t total = int64_t(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) return false;
    *packedLength = total;
    return true;
}

bool InflateBuffer(const void* packed, int64_t packedLength, void* destination, int64_t* unpackedLength,
                   int64_t destinationCapacity) {
    *unpackedLength = 0;
    if (packedLength < 0 || destinationCapacity < 0) return false;
    z_stream z{};
    if (inflateInit2(&z, 15) != Z_OK) return false;
    const Bytef* in = static_cast<const Bytef*>(packed);
    Bytef* out = static_cast<Bytef*>(destination);
    // zlib refuses a null output window even when nothing is to be written (an empty block).
    Bytef spare = 0;
    z.next_out = destinationCapacity > 0 ? out : &spare;
    int64_t inLeft = packedLength, outLeft = destinationCapacity;
    int result;
    do {
        Feed(z, in, inLeft, out, outLeft);
        result = inflate(&z, Z_NO_FLUSH);
        // Z_OK with nothing more to hand over: the stream is truncated or the destination too small.
    } while (result == Z_OK && NeedsMore(z, inLeft, outLeft));
    const int64_t total = int64_t(z.total_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END) return false;
    *unpackedLength = total;
    return true;
}

}  // namespace tavu
