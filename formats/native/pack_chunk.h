// The binary part of a two-file document (".svlbin"): named chunks placed back to back, each a
// 132-byte header and its payload, stored as it is or as one zlib stream. The writer appends chunks
// while the document writer builds the XML part; the reader holds the whole file and finds a chunk by
// its name.
//
// Header, all integers unsigned 32-bit little-endian: "PAC ", chunk size (payload + 132), method
// (0 stored, 1 zlib), stored size, uncompressed size, 48 reserved zero bytes, the name in 64 bytes
// (at most 63 characters, NUL-padded).
#pragma once

#include <cstdint>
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
// target only in Close, after every write succeeded: a failed save keeps the previous file.
class CPackerEncode {
public:
    CPackerEncode() = default;
    ~CPackerEncode() = default;
    CPackerEncode(const CPackerEncode&) = delete;
    CPackerEncode& operator=(const CPackerEncode&) = delete;

    // False when the temporary file cannot be made in the target's folder.
    bool Open(const std::string& path);
    // Appends one chunk. False, writing nothing, for a name of 64 characters or more, an unknown
    // method, a payload past 4 GiB or a failed compression. A failed write is remembered for Close.
    bool WriteChunk(const void* data, int64_t length, const std::string& name, uint32_t method);
    // Flushes and puts the file in the target's place; false, keeping the previous file, when any
    // write failed or the replacement did.
    bool Close();
    // Drops what was written; the target keeps its old contents.
    void Discard();
    bool HasWriteError() const { return writeError_; }

private:
    bool Write(const void* data, int64_t length);
    platform::SaveFile file_;
    bool writeError_ = true;
};

// Reads the binary part. Every header, size and payload is checked against the loaded data.
class CPackerDecode {
public:
    // Allocations a single zlib chunk may ask for: far more than the largest object raster
    // (a canvas-sized 32-bit row stream) needs, and never more than zlib's ratio allows.
    static constexpr int64_t kMaxInflatedChunk = int64_t(1) << 32;

    // False when the file is missing, empty or unreadable; the data loaded before then stays.
    bool Load(const std::string& path);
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
    // The chunk FindChunk would decode, left as it is stored: its header, and payload pointing at its
    // stored bytes in the loaded data (valid while the data is). Lets a reader weigh what decoding
    // the chunk will cost before it does.
    bool LocateChunk(const std::string& name, TPackChunkHeader* header, const uint8_t** payload) const;
    // A payload failed to decode since the data was loaded.
    bool IsDamaged() const { return damaged_; }
    int64_t GetSize() const { return int64_t(data_.size()); }

private:
    std::vector<uint8_t> data_;
    // Where the first chunk of each name with method 0 or 1 starts, for the chunks the scan from the
    // start reaches: a lookup costs the same however many chunks the file holds.
    std::unordered_map<std::string, int64_t> index_;
    bool damaged_ = false;
};

// Reads the 132 bytes at p into a header (no checks).
void ReadPackChunkHeader(const uint8_t* p, TPackChunkHeader* header);

}  // namespace tavu
