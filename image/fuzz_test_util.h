// Runs a fuzz entry over the seed files of fuzz_seeds/<name>/ and over damaged copies of them: every
// cut of the small seeds, and copies with runs of bytes changed. Under the sanitizers of the test build
// a read or write outside a buffer stops the test, and the entries abort on a broken invariant.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/random.h"
#include "image/test_fixture_path.h"

namespace tavu {

using FuzzEntry = int (*)(const uint8_t*, size_t);

inline int FeedFuzzSeeds(const std::string& name, FuzzEntry entry) {
    SeedRandom(1234);
    int seeds = 0;
    const std::filesystem::path dir = std::filesystem::path(TestFixturePath("fuzz_seeds")) / name;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++seeds;
        entry(seed.data(), seed.size());
        const size_t step = seed.size() < 600 ? 1 : seed.size() / 300;
        for (size_t n = 0; n < seed.size(); n += step) {
            const std::vector<uint8_t> cut(seed.begin(), seed.begin() + ptrdiff_t(n));
            entry(cut.data(), cut.size());
        }
        for (int round = 0; round < 300 && !seed.empty(); ++round) {
            std::vector<uint8_t> bad = seed;
            const int changes = 1 + int(DrawRandom() % 4);
            for (int c = 0; c < changes; ++c) {
                const size_t at = DrawRandom() % bad.size();
                const uint32_t r = DrawRandom();
                bad[at] = (r & 3) == 0 ? 0xff : (r & 3) == 1 ? 0 : uint8_t(r >> 8);
            }
            entry(bad.data(), bad.size());
        }
    }
    return seeds;
}

}  // namespace tavu
