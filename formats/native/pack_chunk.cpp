/*
 * Writes and reads a sequence of named chunks, each a fixed header followed by a stored or zlib
 * payload. On the writing side, Open or AppendTo picks the file, BeginChunk writes a header
 * without sizes, Append streams the payload and EndChunk goes back to fill the sizes in; each
 * chunk must be ended before the next begins and before Close. A failed write is held in
 * writeError_ until Close returns it. On the reading side, a load scans the headers into index_,
 * and lookups go through that index and ReadAt, which hides whether the bytes are in memory or in
 * an open file.
 */
#include "formats/native/pack_chunk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "formats/native/little_endian32.h"
#include "image/file_read.h"
#include "platform/fs_file.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

// Reads of a file this large give the file's pages back once read.
constexpr int64_t kDroppedReadBytes = int64_t(64) << 10;

// Fields are written one by one, so the layout does not depend on the struct's padding or the
// machine's byte order. The offsets add up to the header size: 4 for the magic, 4 times 4 for the
// integers, 48 reserved, then the name at 68, and 68 + 64 = 132.
void EncodeHeader(const TPackChunkHeader& h, uint8_t* out) {
    std::memcpy(out, h.magic, 4);
    PutU32(out + 4, h.chunkSize);
    PutU32(out + 8, h.method);
    PutU32(out + 12, h.storedSize);
    PutU32(out + 16, h.uncompressedSize);
    std::memcpy(out + 20, h.reserved, 48);
    std::memcpy(out + 68, h.name, TPackChunkHeader::kNameBytes);
}

}  // namespace

// Mirrors EncodeHeader offset by offset, so a change to one must be made in the other. The name
// may come back without a terminating NUL when all 64 bytes are used, which is why Index measures
// it with strnlen.
void ReadPackChunkHeader(const uint8_t* p, TPackChunkHeader* header) {
    std::memcpy(header->magic, p, 4);
    header->chunkSize = ReadU32(p + 4);
    header->method = ReadU32(p + 8);
    header->storedSize = ReadU32(p + 12);
    header->uncompressedSize = ReadU32(p + 16);
    std::memcpy(header->reserved, p + 20, 48);
    std::memcpy(header->name, p + 68, TPackChunkHeader::kNameBytes);
}

// zlib's stream of an open zlib chunk and the block its output goes through on its way to the file.
struct CPackerEncode::TDeflate {
    static constexpr size_t kOutBytes = size_t(64) << 10;
    z_stream z{};
    std::vector<uint8_t> out = std::vector<uint8_t>(kOutBytes);
    // Compressed bytes produced so far for this chunk; EndChunk takes the stored size from it.
    int64_t packed = 0;
};

CPackerEncode::CPackerEncode() = default;

// The zlib state hangs on a raw pointer and has to be freed by hand when a chunk is still open.
CPackerEncode::~CPackerEncode() { EndDeflate(); }

int64_t CPackerEncode::WorkingBytes() {
    // deflateInit at the default level and memory: the window and the hash tables (256 KB), the
    // pending buffer (64 KB) and the state; then the output block.
    return (int64_t(1) << 19) + int64_t(TDeflate::kOutBytes);
}

// Any unfinished save is dropped first. The error flag is then set from this open alone, so a
// writer can be used again after a failed file.
bool CPackerEncode::Open(const std::string& path) {
    Discard();
    file_ = &own_;
    writeError_ = !own_.Open(path);
    return !writeError_;
}

// The file is borrowed: it must stay alive until Close or Discard lets go of it, and neither of
// them commits or discards it.
void CPackerEncode::AppendTo(platform::SaveFile* file) {
    Discard();
    file_ = file;
    writeError_ = !file || !file->IsOpen();
}

// Errors stick: once writeError_ is set, this returns false even if a later fwrite succeeds, so
// one lost block fails the whole file.
bool CPackerEncode::Write(const void* data, int64_t length) {
    if (!file_ || !file_->IsOpen()) {
        writeError_ = true;
        return false;
    }
    if (length > 0 && std::fwrite(data, 1, size_t(length), file_->Stream()) != size_t(length)) {
        writeError_ = true;
        // fwrite need not set errno on a short write, so EIO stands in when it is 0.
        platform::NoteSaveError(errno ? errno : EIO);
    }
    return !writeError_;
}

// The arguments are checked before BeginChunk so that a refused chunk leaves no bytes behind. Once
// the chunk is begun the result is true even if writing the payload fails; that failure is kept in
// writeError_ and comes out of Close or HasWriteError.
bool CPackerEncode::WriteChunk(const void* data, int64_t length, const std::string& name, uint32_t method) {
    if (name.size() >= size_t(TPackChunkHeader::kNameBytes)) return false;
    if (length < 0 || length > int64_t(UINT32_MAX) - TPackChunkHeader::kSize) return false;
    if (length > 0 && !data) return false;
    if (!BeginChunk(name, method)) return false;
    Append(data, length);
    EndChunk();
    return true;
}

void CPackerEncode::EndDeflate() {
    if (!deflate_) return;
    deflateEnd(&deflate_->z);
    delete deflate_;
    deflate_ = nullptr;
}

// Runs deflate with a fresh output block each round. Without Z_FINISH it stops when zlib leaves
// room in the block. If the output fills the block exactly, one more round runs; it may produce
// nothing and return Z_BUF_ERROR, which is harmless, so only Z_STREAM_ERROR counts as failure.
// With Z_FINISH it goes on until Z_STREAM_END, because the stream's tail can take several blocks.
bool CPackerEncode::Deflate(int flush) {
    z_stream& z = deflate_->z;
    for (;;) {
        z.next_out = deflate_->out.data();
        z.avail_out = uInt(deflate_->out.size());
        const int result = deflate(&z, flush);
        if (result == Z_STREAM_ERROR) return false;
        const int64_t produced = int64_t(deflate_->out.size()) - int64_t(z.avail_out);
        deflate_->packed += produced;
        if (produced > 0 && !Write(deflate_->out.data(), produced)) return false;
        if (flush == Z_FINISH) {
            if (result == Z_STREAM_END) return true;
        } else if (z.avail_out > 0) {
            // All of the input is taken: zlib left room in its output.
            return true;
        }
    }
}

bool CPackerEncode::BeginChunk(const std::string& name, uint32_t method) {
    // A chunkStart_ of 0 or more means a chunk is still open, and chunks cannot nest. The name
    // limit leaves at least one zero byte after the name in the header.
    if (name.size() >= size_t(TPackChunkHeader::kNameBytes) || chunkStart_ >= 0) return false;
    if (method != kChunkStored && method != kChunkZlib) return false;
    if (!file_ || !file_->IsOpen()) {
        writeError_ = true;
        return false;
    }
    // A fresh header brings the magic, zero sizes and a zeroed name field, so nothing of a longer
    // previous name is left behind the new one.
    chunk_ = TPackChunkHeader();
    std::memcpy(chunk_.name, name.data(), name.size());
    chunk_.method = method;
    if (method == kChunkZlib) {
        // Memory running out goes on to the save front end, which reports it and keeps the old file.
        deflate_ = new TDeflate;
        if (deflateInit(&deflate_->z, Z_DEFAULT_COMPRESSION) != Z_OK) {
            // Freed here, before the throw, so that EndDeflate does not later call deflateEnd on a
            // stream that was never set up.
            delete deflate_;
            deflate_ = nullptr;
            throw std::bad_alloc();
        }
    }
    // The header's position is kept for EndChunk to seek back to. With AppendTo it need not be 0,
    // as the chunk starts wherever the file stands.
    chunkStart_ = int64_t(std::ftell(file_->Stream()));
    chunkBytes_ = 0;
    uint8_t raw[TPackChunkHeader::kSize];
    EncodeHeader(chunk_, raw);
    return chunkStart_ >= 0 && Write(raw, sizeof raw);
}

bool CPackerEncode::Append(const void* data, int64_t length) {
    if (chunkStart_ < 0 || length < 0) return false;
    // Returns before data is looked at, so a null pointer is fine for an empty payload.
    if (length == 0) return !writeError_;
    // Counts the bytes before compression, which become the header's uncompressed size.
    chunkBytes_ += length;
    if (!deflate_) return Write(data, length);
    // zlib takes at most 4 GiB at once.
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0) {
        // Pieces of 1 GiB fit zlib's 32-bit avail_in: 2.5 GiB goes in as 1, 1 and 0.5 GiB.
        const int64_t n = std::min<int64_t>(length, int64_t(1) << 30);
        // The cast only satisfies zlib's non-const field; deflate does not write to its input.
        deflate_->z.next_in = const_cast<Bytef*>(bytes);
        deflate_->z.avail_in = uInt(n);
        if (!Deflate(Z_NO_FLUSH)) {
            writeError_ = true;
            return false;
        }
        bytes += n;
        length -= n;
    }
    return !writeError_;
}

bool CPackerEncode::EndChunk() {
    if (chunkStart_ < 0) return false;
    const int64_t start = chunkStart_;
    // The chunk counts as closed from here on, whichever way the rest goes.
    chunkStart_ = -1;
    int64_t stored = chunkBytes_;
    if (deflate_) {
        deflate_->z.next_in = nullptr;
        deflate_->z.avail_in = 0;
        const bool finished = Deflate(Z_FINISH);
        // Must be read before EndDeflate, which deletes the object holding it. Finishing the
        // stream adds output, so the count is complete only after Deflate(Z_FINISH).
        stored = deflate_->packed;
        EndDeflate();
        if (!finished) {
            writeError_ = true;
            return false;
        }
    }
    // The chunk size field also covers the header, so a payload may have at most 4294967295 - 132
    // = 4294967163 bytes.
    constexpr int64_t kMost = int64_t(UINT32_MAX) - TPackChunkHeader::kSize;
    if (chunkBytes_ > kMost || stored > kMost) {
        // The header cannot tell the size: the file would be damaged.
        platform::NoteSaveError(EFBIG);
        writeError_ = true;
        return false;
    }
    chunk_.storedSize = uint32_t(stored);
    chunk_.uncompressedSize = uint32_t(chunkBytes_);
    // A stored payload of 3 bytes gives stored and uncompressed sizes of 3 and a chunk size of
    // 135.
    chunk_.chunkSize = uint32_t(stored) + TPackChunkHeader::kSize;
    uint8_t raw[TPackChunkHeader::kSize];
    EncodeHeader(chunk_, raw);
    std::FILE* out = file_->Stream();
    const int64_t end = int64_t(std::ftell(out));
    // The complete header replaces the one BeginChunk wrote, then the position returns to the end
    // of the payload. Without that last seek the next chunk would overwrite this one's payload.
    if (end < 0 || std::fseek(out, long(start), SEEK_SET) != 0 || !Write(raw, sizeof raw) ||
        std::fseek(out, long(end), SEEK_SET) != 0) {
        writeError_ = true;
        return false;
    }
    return !writeError_;
}

// Lets go of the file in each case, so a second call returns false. An own file is committed only
// when no write failed, and discarded otherwise.
bool CPackerEncode::Close() {
    EndDeflate();
    chunkStart_ = -1;
    if (!file_ || !file_->IsOpen()) return false;
    if (file_ != &own_) {
        // The file is the caller's to commit.
        file_ = nullptr;
        return !writeError_;
    }
    file_ = nullptr;
    if (writeError_) {
        own_.Discard();
        return false;
    }
    writeError_ = !own_.Commit();
    return !writeError_;
}

// Touches only the writer's own file; one given to AppendTo is just forgotten. writeError_ is left
// for Open or AppendTo to set anew.
void CPackerEncode::Discard() {
    EndDeflate();
    chunkStart_ = -1;
    own_.Discard();
    file_ = nullptr;
}

CPackerDecode::CPackerDecode() = default;

CPackerDecode::~CPackerDecode() { Reset(); }

void CPackerDecode::Reset() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<uint8_t>().swap(data_);
    base_ = size_ = 0;
    index_.clear();
    damaged_ = false;
}

// The new file is opened before Reset, so a failed open leaves what was loaded before in place. If
// indexing then fails, the decoder ends up empty.
bool CPackerDecode::Load(const std::string& path) {
    int64_t size = 0;
    std::FILE* f = OpenPlainFile(path, &size);
    if (!f) return false;
    Reset();
    file_ = f;
    size_ = size;
    return Index();
}

bool CPackerDecode::LoadPart(const std::string& path, int64_t offset, int64_t size) {
    if (offset < 0 || size <= 0) return false;
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) return false;
    struct stat st;
    // The offset is compared first, so the subtraction cannot go negative. In a 1000-byte file
    // with offset 900, a size of 100 is accepted and 101 refused.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || offset > int64_t(st.st_size) ||
        size > int64_t(st.st_size) - offset) {
        std::fclose(f);
        return false;
    }
    Reset();
    file_ = f;
    base_ = offset;
    size_ = size;
    return Index();
}

bool CPackerDecode::LoadFromMemory(const void* data, int64_t size) {
    if (!data || size <= 0) return false;
    // Memory running out goes on to the open front end, which reports it as such rather than as a
    // damaged file.
    const auto* bytes = static_cast<const uint8_t*>(data);
    return LoadFromBlock(std::vector<uint8_t>(bytes, bytes + size));
}

bool CPackerDecode::LoadFromBlock(std::vector<uint8_t> data) {
    if (data.empty()) return false;
    Reset();
    data_.swap(data);
    size_ = int64_t(data_.size());
    return Index();
}

// Positions count from the start of the binary part; base_ is added only for a file. Testing n
// against size_ - pos rather than adding pos and n avoids overflow, and also refuses a pos beyond
// the end.
bool CPackerDecode::ReadAt(int64_t pos, void* out, int64_t n) const {
    if (pos < 0 || n < 0 || n > size_ - pos) return false;
    if (n == 0) return true;
    if (!file_) {
        std::memcpy(out, data_.data() + pos, size_t(n));
        return true;
    }
    // pread leaves the stream's own position alone, so that the reader stays const.
    auto* to = static_cast<uint8_t*>(out);
    const int64_t from = base_ + pos, length = n;
    int64_t at = from;
    while (n > 0) {
        // pread may return fewer bytes than asked for, so the loop goes on from where it stopped.
        // A result of 0 means the file ended early, for example because it was shortened after
        // loading, and fails the read.
        const ssize_t got = pread(fileno(file_), to, size_t(std::min<int64_t>(n, int64_t(1) << 30)), off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        at += got;
        n -= got;
    }
    // The file's pages the system keeps from a block read are a second copy of it, read once: given
    // back at once, so that a document opened near a memory limit does not push the limit with them
    // (the chunks' small headers keep theirs).
    if (length >= kDroppedReadBytes) posix_fadvise(fileno(file_), off_t(from), off_t(length), POSIX_FADV_DONTNEED);
    return true;
}

// The chunks in file order, up to a header that is not "PAC ", that does not fit or whose sizes
// contradict each other: those after it are not reachable.
bool CPackerDecode::Index() {
    damaged_ = false;
    index_.clear();
    int64_t pos = 0;
    uint8_t raw[TPackChunkHeader::kSize];
    // A tail shorter than a header ends the scan quietly. The result is true even when no chunk
    // was found; lookups then simply fail.
    while (size_ - pos >= TPackChunkHeader::kSize) {
        if (!ReadAt(pos, raw, sizeof raw)) {
            if (!file_) break;
            // A file that cannot be read where its own size says it has bytes.
            Reset();
            return false;
        }
        if (std::memcmp(raw, "PAC ", 4) != 0) break;
        TPackChunkHeader h;
        ReadPackChunkHeader(raw, &h);
        const int64_t chunkSize = h.chunkSize;
        // Requiring at least 132 bytes makes every step move forward, so a chunk size of 0 cannot
        // loop forever.
        if (chunkSize < TPackChunkHeader::kSize || chunkSize > size_ - pos) break;
        if (int64_t(h.storedSize) > chunkSize - TPackChunkHeader::kSize) break;
        if (h.method == kChunkStored || h.method == kChunkZlib)
            index_.emplace(std::string(h.name, strnlen(h.name, TPackChunkHeader::kNameBytes)), pos);
        // Chunks with another method are stepped over but not indexed. If a 134-byte chunk "a" of
        // method 2 is followed by a stored "a", the index holds "a" at 134. Among indexed chunks
        // of one name, emplace keeps the first.
        pos += chunkSize;
    }
    return true;
}

bool CPackerDecode::LocateChunk(const std::string& name, TPackChunkHeader* header) const {
    const auto found = index_.find(name);
    if (found == index_.end()) return false;
    uint8_t raw[TPackChunkHeader::kSize];
    if (!ReadAt(found->second, raw, sizeof raw)) return false;
    TPackChunkHeader h;
    ReadPackChunkHeader(raw, &h);
    if (h.method == kChunkStored) {
        // The payload is read by its uncompressed size, and Index has checked only that the stored
        // size fits in the chunk. This keeps such a read inside the chunk.
        if (h.uncompressedSize > h.storedSize) return false;
    } else {
        // zlib cannot expand a stream by more than about 1032 to 1.
        const int64_t bound = int64_t(h.storedSize) * 1032 + 1024;
        // Checked before a caller allocates by this size, which comes from the file. With 100
        // stored bytes the bound is 100 * 1032 + 1024 = 104224.
        if (int64_t(h.uncompressedSize) > bound || int64_t(h.uncompressedSize) > kMaxInflatedChunk) return false;
    }
    *header = h;
    return true;
}

bool CPackerDecode::ReadStored(const std::string& name, TPackChunkHeader* header, std::vector<uint8_t>* buffer,
                               const uint8_t** payload) const {
    TPackChunkHeader h;
    if (!LocateChunk(name, &h)) return false;
    const int64_t at = index_.at(name) + TPackChunkHeader::kSize;
    if (!file_) {
        *payload = data_.data() + at;
    } else {
        buffer->resize(h.storedSize);
        if (!ReadAt(at, buffer->data(), h.storedSize)) return false;
        *payload = buffer->data();
    }
    *header = h;
    return true;
}

bool CPackerDecode::OpenStoredChunk(const std::string& name, TPackChunkHeader* header, CChunkReader* reader) const {
    TPackChunkHeader h;
    if (!LocateChunk(name, &h) || h.method != kChunkStored) return false;
    *header = h;
    // The reader keeps a plain pointer to this decoder, which must outlive it and must not be
    // loaded anew while the reader is in use.
    reader->source_ = this;
    reader->pos_ = index_.at(name) + TPackChunkHeader::kSize;
    reader->end_ = reader->pos_ + h.uncompressedSize;
    // Marks the block as empty, so a reader used before does not hand out bytes of its previous
    // chunk.
    reader->blockStart_ = reader->blockLength_ = 0;
    return true;
}

const uint8_t* CChunkReader::Take(int64_t n) {
    if (n < 0 || n > Left() || n > kMaxTake || !source_) return nullptr;
    if (!source_->file_) {
        const uint8_t* p = source_->data_.data() + pos_;
        pos_ += n;
        return p;
    }
    // A piece that runs past the block is not joined from two blocks; a new block is read from
    // pos_ instead. With a block over 1000 to 1999 and pos_ at 1990, taking 20 bytes reads again
    // from 1990, so the result is in one piece.
    if (pos_ < blockStart_ || pos_ + n > blockStart_ + blockLength_) {
        // At least n bytes are read even with a smaller read-ahead, and no more than the chunk has
        // left.
        const int64_t length = std::min(std::max(readAhead_, n), Left());
        if (int64_t(block_.size()) < length) block_.resize(size_t(length));
        if (!source_->ReadAt(pos_, block_.data(), length)) return nullptr;
        blockStart_ = pos_;
        blockLength_ = length;
    }
    const uint8_t* p = block_.data() + (pos_ - blockStart_);
    pos_ += n;
    return p;
}

bool CChunkReader::Skip(int64_t n) {
    if (n < 0 || n > Left()) return false;
    // Nothing is read here; the next Take finds out whether its bytes are still in the block.
    pos_ += n;
    return true;
}

bool CPackerDecode::FindChunk(const std::string& name, TPackChunkHeader* header, std::vector<uint8_t>* data,
                              int64_t maxBytes) {
    data->clear();
    TPackChunkHeader h;
    // A missing chunk or one above maxBytes is an ordinary false and does not set damaged_, unlike
    // a payload that cannot be read below.
    if (!LocateChunk(name, &h) || int64_t(h.uncompressedSize) > maxBytes) return false;
    const int64_t at = index_.at(name) + TPackChunkHeader::kSize;
    *header = h;
    if (h.method == kChunkStored) {
        // Read straight into the caller's block: the layer's bytes are held once.
        data->resize(h.uncompressedSize);
        if (!ReadAt(at, data->data(), h.uncompressedSize)) {
            data->clear();
            damaged_ = true;
            return false;
        }
        return true;
    }
    std::vector<uint8_t> buffer;
    const uint8_t* payload = nullptr;
    if (!ReadStored(name, &h, &buffer, &payload)) {
        damaged_ = true;
        return false;
    }
    if (h.uncompressedSize == 0) return true;
    data->assign(h.uncompressedSize, 0);
    int64_t unpacked = 0;
    // Too few decoded bytes count as damage as well as an outright error. The result is still true
    // then, so a caller that needs intact data has to ask IsDamaged.
    if (!InflateBuffer(payload, h.storedSize, data->data(), &unpacked, h.uncompressedSize) ||
        unpacked != int64_t(h.uncompressedSize)) {
        // What decoded stays; zeros after it.
        damaged_ = true;
        // A second pass from the start of the payload finds out how much can be decoded. avail_out
        // caps the output at the buffer's size, so total_out cannot exceed it and the length of
        // the zero fill cannot wrap.
        z_stream s{};
        if (inflateInit(&s) == Z_OK) {
            s.next_in = const_cast<Bytef*>(payload);
            s.avail_in = h.storedSize;
            s.next_out = data->data();
            s.avail_out = h.uncompressedSize;
            inflate(&s, Z_SYNC_FLUSH);
            const size_t got = s.total_out;
            inflateEnd(&s);
            std::memset(data->data() + got, 0, data->size() - got);
        } else {
            std::memset(data->data(), 0, data->size());
        }
    }
    return true;
}

}  // namespace tavu
