#include "formats/native/pack_chunk.h"

#include <cerrno>

#include <zlib.h>

#include <cstring>

#include "image/file_read.h"
#include "support/buffer_compress.h"

namespace tavu {

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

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

void ReadPackChunkHeader(const uint8_t* p, TPackChunkHeader* header) {
    std::memcpy(header->magic, p, 4);
    header->chunkSize = ReadU32(p + 4);
    header->method = ReadU32(p + 8);
    header->storedSize = ReadU32(p + 12);
    header->uncompressedSize = ReadU32(p + 16);
    std::memcpy(header->reserved, p + 20, 48);
    std::memcpy(header->name, p + 68, TPackChunkHeader::kNameBytes);
}

bool CPackerEncode::Open(const std::string& path) {
    file_.Discard();
    writeError_ = !file_.Open(path);
    return !writeError_;
}

bool CPackerEncode::Write(const void* data, int64_t length) {
    if (!file_.IsOpen()) {
        writeError_ = true;
        return false;
    }
    if (length > 0 && std::fwrite(data, 1, size_t(length), file_.Stream()) != size_t(length)) {
        writeError_ = true;
        platform::NoteSaveError(errno ? errno : EIO);
    }
    return !writeError_;
}

bool CPackerEncode::WriteChunk(const void* data, int64_t length, const std::string& name, uint32_t method) {
    if (name.size() >= size_t(TPackChunkHeader::kNameBytes)) return false;
    if (length < 0 || length > int64_t(UINT32_MAX) - TPackChunkHeader::kSize) return false;
    if (length > 0 && !data) return false;
    TPackChunkHeader header;
    std::memcpy(header.name, name.data(), name.size());
    header.method = method;
    uint8_t raw[TPackChunkHeader::kSize];
    if (method == kChunkZlib) {
        // compressBound covers incompressible data of any size.
        // Memory running out goes on to the save front end, which reports it and keeps the old file.
        const int64_t capacity = int64_t(compressBound(uLong(length)));
        std::vector<uint8_t> packed(static_cast<size_t>(capacity));
        int64_t packedLength = 0;
        if (!DeflateBuffer(data, length, packed.data(), &packedLength, capacity)) return false;
        if (packedLength > int64_t(UINT32_MAX) - TPackChunkHeader::kSize) return false;
        header.storedSize = uint32_t(packedLength);
        header.uncompressedSize = uint32_t(length);
        header.chunkSize = header.storedSize + TPackChunkHeader::kSize;
        EncodeHeader(header, raw);
        Write(raw, sizeof raw);
        Write(packed.data(), packedLength);
        return true;
    }
    if (method != kChunkStored) return false;
    header.storedSize = header.uncompressedSize = uint32_t(length);
    header.chunkSize = uint32_t(length) + TPackChunkHeader::kSize;
    EncodeHeader(header, raw);
    Write(raw, sizeof raw);
    Write(data, length);
    return true;
}

bool CPackerEncode::Close() {
    if (!file_.IsOpen()) return false;
    if (writeError_) {
        file_.Discard();
        return false;
    }
    writeError_ = !file_.Commit();
    return !writeError_;
}

void CPackerEncode::Discard() { file_.Discard(); }

bool CPackerDecode::Load(const std::string& path) {
    CFileRead file;
    if (!file.Load(path)) return false;
    return LoadFromMemory(file.GetData(), file.GetSize());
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
    data_.swap(data);
    damaged_ = false;
    // The chunks in file order, up to a header that is not "PAC ", that does not fit or whose sizes
    // contradict each other: those after it are not reachable.
    index_.clear();
    const int64_t total = int64_t(data_.size());
    int64_t pos = 0;
    while (total - pos >= TPackChunkHeader::kSize) {
        const uint8_t* p = data_.data() + pos;
        if (std::memcmp(p, "PAC ", 4) != 0) break;
        TPackChunkHeader h;
        ReadPackChunkHeader(p, &h);
        const int64_t chunkSize = h.chunkSize;
        if (chunkSize < TPackChunkHeader::kSize || chunkSize > total - pos) break;
        if (int64_t(h.storedSize) > chunkSize - TPackChunkHeader::kSize) break;
        if (h.method == kChunkStored || h.method == kChunkZlib)
            index_.emplace(std::string(h.name, strnlen(h.name, TPackChunkHeader::kNameBytes)), pos);
        pos += chunkSize;
    }
    return true;
}

bool CPackerDecode::LocateChunk(const std::string& name, TPackChunkHeader* header, const uint8_t** payload) const {
    const auto found = index_.find(name);
    if (found == index_.end()) return false;
    const uint8_t* p = data_.data() + found->second;
    TPackChunkHeader h;
    ReadPackChunkHeader(p, &h);
    if (h.method == kChunkStored) {
        if (h.uncompressedSize > h.storedSize) return false;
    } else {
        // zlib cannot expand a stream by more than about 1032 to 1.
        const int64_t bound = int64_t(h.storedSize) * 1032 + 1024;
        if (int64_t(h.uncompressedSize) > bound || int64_t(h.uncompressedSize) > kMaxInflatedChunk) return false;
    }
    *header = h;
    *payload = p + TPackChunkHeader::kSize;
    return true;
}

bool CPackerDecode::FindChunk(const std::string& name, TPackChunkHeader* header, std::vector<uint8_t>* data,
                              int64_t maxBytes) {
    data->clear();
    TPackChunkHeader h;
    const uint8_t* payload = nullptr;
    if (!LocateChunk(name, &h, &payload) || int64_t(h.uncompressedSize) > maxBytes) return false;
    *header = h;
    if (h.method == kChunkStored) {
        data->assign(payload, payload + h.uncompressedSize);
        return true;
    }
    if (h.uncompressedSize == 0) return true;
    data->assign(h.uncompressedSize, 0);
    int64_t unpacked = 0;
    if (!InflateBuffer(payload, h.storedSize, data->data(), &unpacked, h.uncompressedSize) ||
        unpacked != int64_t(h.uncompressedSize)) {
        // What decoded stays; zeros after it.
        damaged_ = true;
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
