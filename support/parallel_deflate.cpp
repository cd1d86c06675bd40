#include "support/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "image/parallel_for.h"

namespace tavu {

namespace {

// How far back a deflate match reaches: what each block is primed with.
constexpr int64_t kWindowBytes = int64_t(1) << 15;
// The most handed to zlib in one call (it counts in uInt).
constexpr int64_t kMostPerCall = int64_t(1) << 30;
// The single-thread stream's output goes to the sink through a block of this size.
constexpr int64_t kSingleOutBytes = int64_t(64) << 10;

// zlib's state is taken with the program's operator new, so that it counts where the program's
// memory is counted and weighed.
voidpf TakeZlibMemory(voidpf, uInt items, uInt size) { return ::operator new(size_t(items) * size, std::nothrow); }
void GiveZlibMemory(voidpf, voidpf block) { ::operator delete(block); }

// A compressor; memory running out while zlib makes its state is thrown as std::bad_alloc, as any
// other allocation of the program's would be.
struct TDeflater {
    z_stream z{};
    TDeflater(int level, int windowBits) {
        z.zalloc = TakeZlibMemory;
        z.zfree = GiveZlibMemory;
        const int result = deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        if (result != Z_OK) z.state = nullptr;
    }
    ~TDeflater() {
        if (z.state) deflateEnd(&z);
    }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    bool Ready() const { return z.state != nullptr; }
};

// The two bytes of a zlib header for a 32 KB window at this level, as zlib writes them.
void ZlibHeader(int level, uint8_t out[2]) {
    // zlib's default level is 6.
    if (level < 0) level = 6;
    const unsigned flags = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = ((Z_DEFLATED + ((15 - 8) << 4)) << 8) | (flags << 6);
    header += 31 - header % 31;
    out[0] = uint8_t(header >> 8);
    out[1] = uint8_t(header);
}

// Room for the raw deflate of n bytes ended with a sync flush or finished: zlib's bound for a whole
// stream, and the empty stored block of the flush.
int64_t RawBound(int64_t n) { return n + (n >> 12) + (n >> 14) + (n >> 25) + 64; }

// Runs make(i) for every i in [0, count) on up to `lanes` threads of the pool while hand() runs on
// the calling thread, which then joins the lanes left. A lane takes the next index until none is
// left and never waits for another, so the call completes whatever threads the pool wakes.
void MakeBeside(int32_t count, int32_t lanes, const std::function<void(int32_t)>& make,
                const std::function<void()>& hand) {
    std::atomic<int32_t> next{0};
    ParallelBeside(
        std::clamp(lanes, 1, std::max(count, 1)),
        [&](int32_t) {
            for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) make(i);
        },
        hand);
}

}  // namespace

int64_t DeflaterStateBytes() {
    // deflateInit2 at memory level 8 and a 32 KB window: the window (64 KB), the hash chains and
    // heads (64 KB each), the pending output (64 KB) and the state itself (under 6 KB).
    return (int64_t(1) << 18) + (int64_t(8) << 10);
}

// ---- One thread: the plain stream ----

class CParallelDeflate::CSingle {
public:
    CSingle(TSink sink, int level) : sink_(std::move(sink)), deflater_(level, 15), out_(size_t(kSingleOutBytes)) {
        failed_ = !deflater_.Ready();
    }

    bool Write(const void* data, int64_t length) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (!failed_ && length > 0) {
            const int64_t n = std::min(length, kMostPerCall);
            deflater_.z.next_in = const_cast<Bytef*>(bytes);
            deflater_.z.avail_in = uInt(n);
            Deflate(Z_NO_FLUSH);
            bytes += n;
            length -= n;
            in_ += n;
        }
        return !failed_;
    }

    bool Finish() {
        if (failed_) return false;
        deflater_.z.next_in = nullptr;
        deflater_.z.avail_in = 0;
        Deflate(Z_FINISH);
        const bool ok = !failed_;
        failed_ = true;
        return ok;
    }

    int64_t BytesIn() const { return in_; }
    int64_t BytesOut() const { return packed_; }

private:
    // Deflates what the stream holds as input with `flush`, its output handed on as it comes.
    void Deflate(int flush) {
        z_stream& z = deflater_.z;
        for (;;) {
            z.next_out = out_.data();
            z.avail_out = uInt(out_.size());
            const int result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) {
                failed_ = true;
                return;
            }
            const int64_t produced = int64_t(out_.size()) - int64_t(z.avail_out);
            packed_ += produced;
            if (produced > 0 && !sink_(out_.data(), produced)) {
                failed_ = true;
                return;
            }
            if (flush == Z_FINISH ? result == Z_STREAM_END : z.avail_out > 0) return;
        }
    }

    TSink sink_;
    TDeflater deflater_;
    std::vector<uint8_t> out_;
    int64_t in_ = 0, packed_ = 0;
    bool failed_ = false;
};

// ---- Several threads: blocks side by side ----

class CParallelDeflate::CBlocks {
public:
    CBlocks(TSink sink, int32_t threads, int level)
        : sink_(std::move(sink)), threads_(threads), level_(level), window_(threads * kBlocksPerThread) {
        in_.resize(size_t(window_));
        for (TOutputs& outputs : out_) outputs.blocks.resize(size_t(window_));
    }

    bool Write(const void* data, int64_t length) {
        if (failed_ || finished_) return false;
        try {
            return Take(static_cast<const uint8_t*>(data), length);
        } catch (...) {
            failed_ = true;
            throw;
        }
    }

    bool Finish() {
        if (failed_ || finished_) return false;
        finished_ = true;
        try {
            if (Compress(true) && HandOn(made_)) {
                const uint8_t trailer[4] = {uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8),
                                            uint8_t(adler_)};
                Emit(trailer, 4);
            }
        } catch (...) {
            failed_ = true;
            throw;
        }
        return !failed_;
    }

    int64_t BytesIn() const { return totalIn_; }
    int64_t BytesOut() const { return totalOut_; }

private:
    bool Take(const uint8_t* bytes, int64_t length) {
        while (length > 0) {
            if (filled_ == kBlockBytes) {
                // The window is compressed only once more bytes come, so that the last block of the
                // stream is always in the window Finish compresses, and finished there.
                if (current_ + 1 == window_ && !Compress(false)) return false;
                if (filled_ == kBlockBytes) {
                    ++current_;
                    filled_ = 0;
                }
            }
            TInput& block = in_[size_t(current_)];
            if (!block.bytes) block.bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t(kBlockBytes));
            const int64_t n = std::min(length, kBlockBytes - filled_);
            std::memcpy(block.bytes.get() + filled_, bytes, size_t(n));
            filled_ += n;
            block.length = filled_;
            bytes += n;
            length -= n;
            totalIn_ += n;
        }
        return true;
    }

    struct TInput {
        std::unique_ptr<uint8_t[]> bytes;
        int64_t length = 0;
    };
    struct TOutput {
        std::unique_ptr<uint8_t[]> bytes;
        int64_t length = 0;
        uLong adler = 1;
        int64_t in = 0;
        bool ok = false;
    };
    // The compressed blocks of one window, and how many of them wait to be handed on.
    struct TOutputs {
        std::vector<TOutput> blocks;
        int32_t count = 0;
    };

    bool Emit(const uint8_t* data, int64_t length) {
        if (failed_) return false;
        if (length > 0 && !sink_(data, length)) failed_ = true;
        totalOut_ += length;
        return !failed_;
    }

    // Hands on the blocks of the window `set` made, in order, and combines their checksums.
    bool HandOn(int set) {
        TOutputs& outputs = out_[set];
        for (int32_t i = 0; i < outputs.count; ++i) {
            const TOutput& block = outputs.blocks[size_t(i)];
            if (!block.ok) failed_ = true;
            if (!Emit(block.bytes.get(), block.length)) break;
            adler_ = adler32_combine(adler_, block.adler, z_off_t(block.in));
        }
        outputs.count = 0;
        return !failed_;
    }

    // Compresses block i of the window into `output`, primed with what comes before it.
    void MakeBlock(int32_t i, bool last, TOutput* output) {
        const TInput& block = in_[size_t(i)];
        output->ok = false;
        output->in = block.length;
        output->adler = adler32(1, block.bytes.get(), uInt(block.length));
        if (!output->bytes) output->bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t(RawBound(kBlockBytes)));
        TDeflater deflater(level_, -15);
        if (!deflater.Ready()) return;
        z_stream& z = deflater.z;
        const uint8_t* dictionary = i == 0 ? carry_.data() : in_[size_t(i - 1)].bytes.get() + kBlockBytes - kWindowBytes;
        const int64_t dictionaryBytes = i == 0 ? carryBytes_ : kWindowBytes;
        if (dictionaryBytes > 0 && deflateSetDictionary(&z, dictionary, uInt(dictionaryBytes)) != Z_OK) return;
        z.next_in = const_cast<Bytef*>(block.bytes.get());
        z.avail_in = uInt(block.length);
        z.next_out = output->bytes.get();
        z.avail_out = uInt(RawBound(kBlockBytes));
        const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        // A sync flush that filled the output may have more to give: the bound holds it all.
        if (last ? result != Z_STREAM_END : (result != Z_OK || z.avail_in != 0 || z.avail_out == 0)) return;
        output->length = int64_t(z.total_out);
        output->ok = true;
    }

    // Compresses the window's blocks side by side while the calling thread hands on the previous
    // window's; the last block is finished when `last`.
    bool Compress(bool last) {
        if (!headerDone_) {
            headerDone_ = true;
            uint8_t header[2];
            ZlibHeader(level_, header);
            if (!Emit(header, 2)) return false;
        }
        const int32_t count = current_ + 1;
        const int made = 1 - made_;
        TOutputs& outputs = out_[made];
        bool handed = true;
        MakeBeside(
            count, threads_, [&](int32_t i) { MakeBlock(i, last && i + 1 == count, &outputs.blocks[size_t(i)]); },
            [&] { handed = HandOn(made_); });
        outputs.count = count;
        made_ = made;
        if (!handed) return false;
        // The next window's first block is primed with this one's end.
        const TInput& end = in_[size_t(count - 1)];
        carryBytes_ = std::min(kWindowBytes, end.length);
        if (carry_.empty()) carry_.resize(size_t(kWindowBytes));
        if (carryBytes_ > 0) std::memcpy(carry_.data(), end.bytes.get() + end.length - carryBytes_, size_t(carryBytes_));
        current_ = 0;
        filled_ = 0;
        for (TInput& block : in_) block.length = 0;
        return true;
    }

    TSink sink_;
    const int32_t threads_;
    const int level_;
    const int32_t window_;
    std::vector<TInput> in_;
    // The block being filled and its bytes so far.
    int32_t current_ = 0;
    int64_t filled_ = 0;
    // Two windows of compressed blocks: the one made last (made_), which waits to be handed on
    // while the next is made into the other.
    TOutputs out_[2];
    int made_ = 1;
    std::vector<uint8_t> carry_;
    int64_t carryBytes_ = 0;
    uLong adler_ = 1;
    int64_t totalIn_ = 0, totalOut_ = 0;
    bool headerDone_ = false;
    bool failed_ = false;
    bool finished_ = false;
};

CParallelDeflate::CParallelDeflate(TSink sink, int32_t threads, int level) {
    level = std::clamp(level, -1, 9);
    if (threads <= 1) {
        single_ = std::make_unique<CSingle>(std::move(sink), level);
    } else {
        blocks_ = std::make_unique<CBlocks>(std::move(sink), std::min(threads, 64), level);
    }
}

CParallelDeflate::~CParallelDeflate() = default;

bool CParallelDeflate::Write(const void* data, int64_t length) {
    if (length < 0 || (length > 0 && !data)) return false;
    return single_ ? single_->Write(data, length) : blocks_->Write(data, length);
}

bool CParallelDeflate::Finish() { return single_ ? single_->Finish() : blocks_->Finish(); }

int64_t CParallelDeflate::BytesIn() const { return single_ ? single_->BytesIn() : blocks_->BytesIn(); }

int64_t CParallelDeflate::BytesOut() const { return single_ ? single_->BytesOut() : blocks_->BytesOut(); }

int64_t CParallelDeflate::WorkingBytes(int32_t threads) {
    if (threads <= 1) return DeflaterStateBytes() + kSingleOutBytes;
    threads = std::min(threads, 64);
    const int64_t window = int64_t(threads) * kBlocksPerThread;
    return window * (kBlockBytes + 2 * RawBound(kBlockBytes)) + kWindowBytes + threads * DeflaterStateBytes();
}

// ---- Pieces ----

namespace {

// One piece into a zlib stream of its own, as DeflateBuffer makes it; the packed length, or -1.
int64_t DeflatePiece(const TDeflatePiece& piece, uint8_t* out, int64_t capacity) {
    TDeflater deflater(Z_DEFAULT_COMPRESSION, 15);
    if (!deflater.Ready() || piece.length < 0 || piece.length > kMostPerCall || capacity > kMostPerCall) return -1;
    z_stream& z = deflater.z;
    z.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(piece.data));
    z.avail_in = uInt(piece.length);
    z.next_out = out;
    z.avail_out = uInt(capacity);
    return deflate(&z, Z_FINISH) == Z_STREAM_END ? int64_t(z.total_out) : -1;
}

int64_t PieceBound(int64_t pieceBytes) { return int64_t(compressBound(uLong(std::max<int64_t>(pieceBytes, 0)))); }

}  // namespace

bool DeflatePiecesInOrder(int32_t count, int64_t pieceBytes, int32_t threads,
                          const std::function<TDeflatePiece(int32_t)>& piece,
                          const std::function<bool(int32_t, const uint8_t*, int64_t)>& take) {
    if (count <= 0) return true;
    const int64_t capacity = PieceBound(pieceBytes);
    if (threads <= 1) {
        std::vector<uint8_t> out(static_cast<size_t>(capacity));
        for (int32_t i = 0; i < count; ++i) {
            const TDeflatePiece p = piece(i);
            const int64_t n = p.length <= pieceBytes ? DeflatePiece(p, out.data(), capacity) : -1;
            if (n < 0 || !take(i, out.data(), n)) return false;
        }
        return true;
    }
    threads = std::min(threads, 64);
    const int32_t batch = threads * kDeflatePiecesPerThread;
    struct TPacked {
        std::unique_ptr<uint8_t[]> bytes;
        int64_t length = -1;
    };
    // Two batches: the one being handed on and the one being compressed.
    std::vector<TPacked> packed[2];
    for (auto& set : packed) set.resize(size_t(std::min(batch, count)));
    int32_t handFrom = 0, handCount = 0;
    int handSet = 0;
    bool ok = true;
    auto hand = [&] {
        for (int32_t k = 0; k < handCount && ok; ++k) {
            const TPacked& p = packed[handSet][size_t(k)];
            ok = p.length >= 0 && take(handFrom + k, p.bytes.get(), p.length);
        }
        handCount = 0;
    };
    for (int32_t start = 0, set = 0; start < count && ok; start += batch, set = 1 - set) {
        const int32_t n = std::min(batch, count - start);
        std::vector<TPacked>& into = packed[set];
        MakeBeside(
            n, threads,
            [&](int32_t k) {
                TPacked& p = into[size_t(k)];
                if (!p.bytes) p.bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t(capacity));
                const TDeflatePiece source = piece(start + k);
                p.length = source.length <= pieceBytes ? DeflatePiece(source, p.bytes.get(), capacity) : -1;
            },
            hand);
        handFrom = start;
        handCount = n;
        handSet = set;
    }
    if (ok) hand();
    return ok;
}

int64_t DeflatePiecesWorkingBytes(int64_t pieceBytes, int32_t threads) {
    const int64_t capacity = PieceBound(pieceBytes);
    if (threads <= 1) return capacity + DeflaterStateBytes();
    threads = std::min(threads, 64);
    return 2 * int64_t(threads) * kDeflatePiecesPerThread * capacity + threads * DeflaterStateBytes();
}

}  // namespace tavu
