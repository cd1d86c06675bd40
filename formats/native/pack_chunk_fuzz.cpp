// Fuzz target of the chunk file reader: the input is loaded as a binary part and every chunk name a
// document uses is looked up; each answer must be a buffer of exactly the size its header gives.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/pack_chunk_fuzz.cpp
//   <core library and its dependencies> -o pack_chunk_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/native/pack_chunk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    tavu::CPackerDecode decoder;
    if (!decoder.LoadFromMemory(data, int64_t(size))) return 0;
    for (const char* name : {"thumb", "layer0img", "layer1img", "layer0vector0", "a"}) {
        tavu::TPackChunkHeader header;
        std::vector<uint8_t> bytes;
        if (decoder.FindChunk(name, &header, &bytes) && bytes.size() != header.uncompressedSize) std::abort();
    }
    return 0;
}
