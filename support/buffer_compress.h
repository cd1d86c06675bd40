// Whole-buffer zlib packing: one memory block in, one zlib stream (header, deflate data, Adler-32
// trailer) out, and back. The caller owns both buffers and sizes the destination: the known unpacked
// size when unpacking, room beyond the source length for data that does not shrink when packing.
#pragma once

#include <cstdint>

namespace tavu {

// True and the packed length when the whole stream fit into the destination; otherwise false and a
// packed length of 0 (the destination may then hold partial output).
bool DeflateBuffer(const void* source, int64_t sourceLength, void* destination, int64_t* packedLength,
                   int64_t destinationCapacity);

// True and the unpacked length when one complete zlib stream was unpacked, its checksum matched and it
// fit; bytes after the end of the stream are ignored. Otherwise false and an unpacked length of 0.
bool InflateBuffer(const void* packed, int64_t packedLength, void* destination, int64_t* unpackedLength,
                   int64_t destinationCapacity);

}  // namespace tavu
