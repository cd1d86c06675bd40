// Compression on every processor with its output kept in order, for writers whose files hold zlib
// data: one long zlib stream made of blocks compressed side by side (CParallelDeflate), and pieces
// each compressed into a zlib stream of its own, such as the tiles of a layer
// (DeflatePiecesInOrder). Both work on the worker pool (image/parallel_for.h) a window of a few
// blocks per thread at a time, so that what they hold does not grow with the data, and hand on what
// the last window made while the next one is compressed: the calling thread writes the file while
// the others compress.
//
// With one thread both are exactly the single-thread writers they replace, byte for byte: one zlib
// stream made on the calling thread, one piece after the other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tavu {

// One zlib stream (header, deflate data, Adler-32) made of the bytes written to it in order, handed
// to the sink in order. With more than one thread the bytes are cut into blocks of kBlockBytes, and
// a window of kBlocksPerThread blocks per thread is compressed side by side once it is full (or
// at Finish). Each block is a raw deflate primed with the last 32 KB of the block before it, so that
// a match may reach back across the cut as in one stream, and ended with a sync flush (the last one
// finished); the blocks follow one zlib header and the checksums of the blocks are combined into the
// stream's. Any inflater reads the result as one stream; it is a little larger than the
// single-thread stream (a block header and four bytes at each cut).
//
// What the sink answers false, a block that fails to compress and memory running out in a worker
// (std::bad_alloc, thrown again from Write or Finish) fail the stream: Write and Finish answer false
// from then on, and nothing more reaches the sink.
class CParallelDeflate {
public:
    using TSink = std::function<bool(const uint8_t* data, int64_t length)>;

    // Bytes of input one block holds, and the blocks per thread compressed at once.
    static constexpr int64_t kBlockBytes = int64_t(128) << 10;
    static constexpr int32_t kBlocksPerThread = 2;

    // threads: how many threads compress at once, at most (the pool's own count caps it); 1 or less
    // makes the single-thread stream. level: zlib's 0 to 9, or -1 for its default.
    CParallelDeflate(TSink sink, int32_t threads, int level = -1);
    ~CParallelDeflate();
    CParallelDeflate(const CParallelDeflate&) = delete;
    CParallelDeflate& operator=(const CParallelDeflate&) = delete;

    // Takes the bytes; false once the stream has failed (or was finished).
    bool Write(const void* data, int64_t length);
    // Compresses what is left and hands on the end of the stream; false when the stream failed.
    bool Finish();
    int64_t BytesIn() const;
    int64_t BytesOut() const;

    // What a stream holds at most with this many threads: the window's blocks and their
    // compressed forms (two windows of them: the one being handed on beside the one being made),
    // and the compressor's state of each thread.
    static int64_t WorkingBytes(int32_t threads);

private:
    class CSingle;
    class CBlocks;
    std::unique_ptr<CSingle> single_;
    std::unique_ptr<CBlocks> blocks_;
};

// A piece of memory to compress.
struct TDeflatePiece {
    const void* data = nullptr;
    int64_t length = 0;
};

// Pieces handed on before the next batch of them is compressed, per thread.
constexpr int32_t kDeflatePiecesPerThread = 4;

// Compresses `count` pieces of at most pieceBytes each, every one into a zlib stream of its own at
// zlib's default level (as DeflateBuffer makes it), up to `threads` at a time in batches of
// kDeflatePiecesPerThread per thread, and hands each to take(index, packed, packedLength) in order on
// the calling thread, a batch while the next one is compressed. False when a piece failed to
// compress or take answered false; nothing is handed on after it. Memory running out in a worker
// is thrown again here.
bool DeflatePiecesInOrder(int32_t count, int64_t pieceBytes, int32_t threads,
                          const std::function<TDeflatePiece(int32_t)>& piece,
                          const std::function<bool(int32_t, const uint8_t*, int64_t)>& take);

// What DeflatePiecesInOrder holds at most: the compressed forms of two batches and each thread's
// compressor.
int64_t DeflatePiecesWorkingBytes(int64_t pieceBytes, int32_t threads);

// What zlib's compressor holds at its default level and memory, as the compressors here make it
// (the window, the hash chains, the pending output and the state).
int64_t DeflaterStateBytes();

}  // namespace tavu
