// The binary part of a two-file document (".svlbin"): named chunks placed back to back, each a
// 132-byte header and its payload, stored as it is or as one zlib stream. The writer appends chunks
// while the document writer builds the XML part; the reader finds a chunk by its name and reads its
// payload from the file only when it is asked for, so that an open holds one layer's data at a time
// beside the document it builds, never the whole file.
//
// Header, all integers unsigned 32-bit little-endian: "PAC ", chunk size (payload + 132), method
// (0 stored, 1 zlib), stored size, uncompressed size, 48 reserved zero bytes, the name in 64 bytes
// (at most 63 characters, NUL-padded).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fs_save_file.h"

namespace tavu {

struct TPackChunkHeader {
    static constexpr int32_t kSize = 132;
    static constexpr int32_t kNameBytes = 64;
    char magic[4] = {'P', 'A', 'C', ' '};
    uint32_t chunkSize = 0;
    uint32_t method = 0;
    uint32_t storedSize = 0;
    uint32_t uncompressedSize = 0;
    uint8_t reserved[48] = {};
    char name[kNameBytes] = {};
};

constexpr uint32_t kChunkStored = 0;
constexpr uint32_t kChunkZlib = 1;

// Writes the binary part. The chunks go to a temporary file beside the target, which replaces the
// target only in Close, after every write succeeded: a failed save keeps the previous file. Or they
// are appended to a file another writer is saving (the single-file document), which that writer
// commits. A chunk's bytes go into the file as they come: neither its payload nor its compressed
// form is ever held whole, only zlib's state and a block of its output.
class CPackerEncode {
public:
    CPackerEncode();
    ~CPackerEncode();
    CPackerEncode(const CPackerEncode&) = delete;
    CPackerEncode& operator=(const CPackerEncode&) = delete;

    // False when the temporary file cannot be made in the target's folder.
    bool Open(const std::string& path);
    // Chunks are appended where the file stands; Close then only tells whether every write
    // succeeded, and the file stays the caller's.
    void AppendTo(platform::SaveFile* file);
    // Appends one chunk. False, writing nothing, for a name of 64 characters or more, an unknown
    // method, a payload past 4 GiB or a failed compression. A failed write is remembered for Close.
    bool WriteChunk(const void* data, int64_t length, const std::string& name, uint32_t method);
    // A chunk written as its bytes come, stored or as one zlib stream at the default level: its
    // header (sizes filled in by EndChunk), then Append as often as needed. False, writing nothing,
    // for a name of 64 characters or more or an unknown method; EndChunk fails when the chunk went
    // past 4 GiB, which fails the file.
    bool BeginChunk(const std::string& name, uint32_t method = kChunkStored);
    bool Append(const void* data, int64_t length);
    bool EndChunk();
    // Flushes and puts the file in the target's place; false, keeping the previous file, when any
    // write failed or the replacement did.
    bool Close();
    // Drops what was written; the target keeps its old contents.
    void Discard();
    bool HasWriteError() const { return writeError_; }
    // What a writer holds at most beside the chunks' sources: zlib's state and its output block.
    static int64_t WorkingBytes();

private:
    bool Write(const void* data, int64_t length);
    // Deflates what the stream holds as input with `flush`, its output written as it comes.
    bool Deflate(int flush);
    void EndDeflate();
    platform::SaveFile own_;
    platform::SaveFile* file_ = nullptr;
    bool writeError_ = true;
    // The open chunk's header position and payload bytes so far; -1 when none is open.
    int64_t chunkStart_ = -1;
    int64_t chunkBytes_ = 0;
    TPackChunkHeader chunk_;
    // The zlib stream of an open zlib chunk, and its output block.
    struct TDeflate;
    TDeflate* deflate_ = nullptr;
};

class CPackerDecode;

// A stored chunk's bytes read in order, a block at a time: a layer's tiles are made as their records
// come, without the chunk held whole.
class CChunkReader {
public:
    // Bytes of the chunk not yet taken.
    int64_t Left() const { return end_ - pos_; }
    // The next n bytes (at most kMaxTake) in one piece, valid until the next call; null when fewer
    // are left or they cannot be read.
    const uint8_t* Take(int64_t n);
    // Passes over n bytes; false when fewer are left.
    bool Skip(int64_t n);
    // Bytes a Take may ask for at once.
    static constexpr int64_t kMaxTake = int64_t(1) << 20;
    // Bytes read from the file at once when the next piece is not at hand.
    void SetReadAhead(int64_t bytes) { readAhead_ = bytes; }

private:
    friend class CPackerDecode;
    const CPackerDecode* source_ = nullptr;
    int64_t pos_ = 0;
    int64_t end_ = 0;
    int64_t readAhead_ = kMaxTake;
    std::vector<uint8_t> block_;
    int64_t blockStart_ = 0;
    int64_t blockLength_ = 0;
};

// Reads the binary part. Every header, size and payload is checked against the data.
class CPackerDecode {
public:
    // Allocations a single zlib chunk may ask for: far more than the largest object raster
    // (a canvas-sized 32-bit row stream) needs, and never more than zlib's ratio allows.
    static constexpr int64_t kMaxInflatedChunk = int64_t(1) << 32;

    CPackerDecode();
    ~CPackerDecode();
    CPackerDecode(const CPackerDecode&) = delete;
    CPackerDecode& operator=(const CPackerDecode&) = delete;

    // Indexes the chunks of the file from their headers and keeps it open; payloads are read as they
    // are asked for. False when the file is missing, empty, not a plain file or unreadable.
    bool Load(const std::string& path);
    // The same for the `size` bytes from `offset` of the file (the binary part of a container).
    bool LoadPart(const std::string& path, int64_t offset, int64_t size);
    // The same from memory (copied); false for empty data.
    bool LoadFromMemory(const void* data, int64_t size);
    // The same from a block of its own, which it keeps without a copy.
    bool LoadFromBlock(std::vector<uint8_t> data);
    // The first chunk in file order with this exact name and method 0 or 1. The header is copied;
    // data receives the decoded payload of exactly the uncompressed size (empty when it is 0). A
    // zlib payload that does not decode fully leaves zeros after what did, and marks the decoder
    // damaged. The scan ends with false at a header that is not "PAC ", that does not fit, or whose
    // sizes contradict each other or the data.
    // A chunk whose uncompressed size is above maxBytes is not decoded: false, as for no chunk.
    bool FindChunk(const std::string& name, TPackChunkHeader* header, std::vector<uint8_t>* data,
                   int64_t maxBytes = kMaxInflatedChunk);
    // The header of the chunk FindChunk would decode: lets a reader weigh what decoding it will cost
    // before it does.
    bool LocateChunk(const std::string& name, TPackChunkHeader* header) const;
    // The stored chunk (method 0) of this name, to be read in order; false when there is none.
    bool OpenStoredChunk(const std::string& name, TPackChunkHeader* header, CChunkReader* reader) const;
    // A payload failed to decode since the data was loaded.
    bool IsDamaged() const { return damaged_; }
    int64_t GetSize() const { return size_; }

private:
    friend class CChunkReader;
    // Reads n bytes at pos of the binary part; false when they cannot all be read.
    bool ReadAt(int64_t pos, void* out, int64_t n) const;
    // A chunk's stored bytes, as they are in the file: *payload points at them, in the loaded data or in
    // *buffer where they are read from the file (valid while both are). False when there is no such
    // chunk or its bytes cannot be read.
    bool ReadStored(const std::string& name, TPackChunkHeader* header, std::vector<uint8_t>* buffer,
                    const uint8_t** payload) const;
    bool Index();
    void Reset();

    // Either the data in memory or an open file (a part of it from base_).
    std::vector<uint8_t> data_;
    std::FILE* file_ = nullptr;
    int64_t base_ = 0;
    int64_t size_ = 0;
    // Where the first chunk of each name with method 0 or 1 starts, for the chunks the scan from the
    // start reaches: a lookup costs the same however many chunks the file holds.
    std::unordered_map<std::string, int64_t> index_;
    bool damaged_ = false;
};

// Reads the 132 bytes at p into a header (no checks).
void ReadPackChunkHeader(const uint8_t* p, TPackChunkHeader* header);

}  // namespace tavu
