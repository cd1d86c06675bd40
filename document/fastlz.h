// Block packer for undo snapshots: a fast byte-oriented LZ77 compressor and decompressor of whole
// memory blocks in the FastLZ block format, levels 1 and 2, so that blocks are interchangeable with
// other implementations of that format.
//
// A block is a sequence of instructions, each starting with a control byte. The top 3 bits of the
// block's first byte carry the level (0 for level 1, 1 for level 2); the first instruction is
// always a literal run. Control bytes 0-31 copy the next c + 1 bytes; 32-255 copy a run of earlier
// output (length from the top 3 bits and extension bytes, distance from the low 5 bits and the
// following byte, at level 2 optionally a 16-bit far distance). There is no header, length field,
// checksum or end marker: the caller keeps the compressed length.
#pragma once

#include <cstdint>

namespace tavu {

// Compressors. The output must hold the worst case, the input plus one control byte per 32
// literals and one more; twice the input size is always enough. They answer the compressed length
// (0 for an empty input).
// Level 1 for inputs below 65536 bytes, level 2 for 65536 bytes and more.
int32_t FastLzCompress(const void* input, int32_t length, void* output);
// 0 for a level other than 1 or 2.
int32_t FastLzCompressLevel(int32_t level, const void* input, int32_t length, void* output);
int32_t FastLzCompress1(const void* input, int32_t length, void* output);
int32_t FastLzCompress2(const void* input, int32_t length, void* output);

// Decompressors. Answer the decompressed length, or 0 for a damaged or truncated block: a level
// other than 1 or 2 (FastLzDecompress picks it from the first byte), an instruction that would
// read past the input's end, write past the output limit or copy from before the output's start.
// Nothing is read outside input[0 .. length) nor written outside output[0 .. limit).
int32_t FastLzDecompress(const void* input, int32_t length, void* output, int32_t limit);
int32_t FastLzDecompress1(const void* input, int32_t length, void* output, int32_t limit);
int32_t FastLzDecompress2(const void* input, int32_t length, void* output, int32_t limit);

}  // namespace tavu
