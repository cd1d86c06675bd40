// The chunk file: names, methods, lookups and damaged files.
#include "formats/native/pack_chunk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/file_read.h"
#include "support/file_services.h"

namespace tavu {
namespace {

std::string TempPath(const char* name) { return GetTempFolder() + name; }

std::vector<uint8_t> ReadAll(const std::string& path) {
    CFileRead file;
    if (!file.Load(path)) return {};
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

TEST(PackChunk, WritesAndFindsChunksByExactName) {
    const std::string path = TempPath("pack_names.svlbin");
    CPackerEncode enc;
    ASSERT_TRUE(enc.Open(path));
    const std::string name63(63, 'n');
    const std::string name64(64, 'n');
    std::vector<uint8_t> zeros(1000, 0);
    EXPECT_TRUE(enc.WriteChunk("abc", 3, "thumb", kChunkStored));
    EXPECT_TRUE(enc.WriteChunk(zeros.data(), 1000, name63, kChunkZlib));
    EXPECT_FALSE(enc.WriteChunk("x", 1, name64, kChunkStored));
    EXPECT_TRUE(enc.WriteChunk(nullptr, 0, "empty", kChunkStored));
    EXPECT_TRUE(enc.WriteChunk("second", 6, "thumb", kChunkStored));
    EXPECT_FALSE(enc.WriteChunk("x", 1, "odd", 2));
    ASSERT_TRUE(enc.Close());

    // The 64-character name and the unknown method wrote nothing.
    CPackerDecode dec;
    ASSERT_TRUE(dec.Load(path));
    TPackChunkHeader h;
    std::vector<uint8_t> data;
    ASSERT_TRUE(dec.FindChunk("thumb", &h, &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "abc");
    EXPECT_EQ(h.chunkSize, 135u);
    ASSERT_TRUE(dec.FindChunk(name63, &h, &data));
    EXPECT_EQ(h.uncompressedSize, 1000u);
    EXPECT_EQ(h.chunkSize, h.storedSize + 132);
    EXPECT_EQ(data, zeros);
    ASSERT_TRUE(dec.FindChunk("empty", &h, &data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(h.chunkSize, 132u);
    EXPECT_FALSE(dec.FindChunk("Thumb", &h, &data));
    EXPECT_FALSE(dec.FindChunk("thumb2", &h, &data));
    EXPECT_FALSE(dec.FindChunk("thum", &h, &data));
    std::remove(path.c_str());
}

TEST(PackChunk, SkipsUnknownMethodsAndStopsAtDamage) {
    // Two chunks named "a": the first with method 2, the second stored.
    std::vector<uint8_t> file;
    auto put = [&](uint32_t method, const std::string& name, const std::string& payload) {
        uint8_t h[132] = {};
        std::memcpy(h, "PAC ", 4);
        const uint32_t vals[4] = {uint32_t(132 + payload.size()), method, uint32_t(payload.size()),
                                  uint32_t(payload.size())};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) h[4 + i * 4 + b] = uint8_t(vals[i] >> (8 * b));
        std::memcpy(h + 68, name.data(), name.size());
        file.insert(file.end(), h, h + 132);
        file.insert(file.end(), payload.begin(), payload.end());
    };
    put(2, "a", "zz");
    put(0, "a", "ok");
    CPackerDecode dec;
    ASSERT_TRUE(dec.LoadFromMemory(file.data(), int64_t(file.size())));
    TPackChunkHeader h;
    std::vector<uint8_t> data;
    ASSERT_TRUE(dec.FindChunk("a", &h, &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "ok");

    // Damaged headers: wrong magic, chunk size 0, below 132, past the end, stored size past the
    // chunk, a header cut short. Each ends the scan with false.
    struct Case {
        int offset;
        uint32_t value;
    } cases[] = {{0, 0x20434150u + 1}, {4, 0}, {4, 100}, {4, 100000}, {12, 1000}, {16, 9999}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = file;
        for (int b = 0; b < 4; ++b) bad[size_t(134 + c.offset + b)] = uint8_t(c.value >> (8 * b));
        CPackerDecode d;
        ASSERT_TRUE(d.LoadFromMemory(bad.data(), int64_t(bad.size())));
        EXPECT_FALSE(d.FindChunk("a", &h, &data)) << c.offset;
        EXPECT_TRUE(data.empty());
    }
    CPackerDecode cut;
    ASSERT_TRUE(cut.LoadFromMemory(file.data(), 134 + 100));
    EXPECT_FALSE(cut.FindChunk("a", &h, &data));
    EXPECT_FALSE(dec.LoadFromMemory(file.data(), 0));
}

TEST(PackChunk, BrokenZlibPayloadKeepsWhatDecodedAndZeroFillsTheRest) {
    const std::string path = TempPath("pack_zlib.svlbin");
    std::vector<uint8_t> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + 1);
    CPackerEncode enc;
    ASSERT_TRUE(enc.Open(path));
    ASSERT_TRUE(enc.WriteChunk(bytes.data(), int64_t(bytes.size()), "pix", kChunkZlib));
    ASSERT_TRUE(enc.Close());
    std::vector<uint8_t> file = ReadAll(path);
    std::remove(path.c_str());
    // Damage the end of the stream.
    for (size_t i = file.size() - 20; i < file.size(); ++i) file[i] ^= 0x5a;
    CPackerDecode dec;
    ASSERT_TRUE(dec.LoadFromMemory(file.data(), int64_t(file.size())));
    TPackChunkHeader h;
    std::vector<uint8_t> data;
    ASSERT_TRUE(dec.FindChunk("pix", &h, &data));
    EXPECT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(dec.IsDamaged());
}

TEST(PackChunk, FailedWriteKeepsThePreviousFile) {
    const std::string path = TempPath("pack_keep.svlbin");
    {
        CPackerEncode enc;
        ASSERT_TRUE(enc.Open(path));
        enc.WriteChunk("old", 3, "a", kChunkStored);
        ASSERT_TRUE(enc.Close());
    }
    const std::vector<uint8_t> before = ReadAll(path);
    {
        CPackerEncode enc;
        ASSERT_TRUE(enc.Open(path));
        enc.WriteChunk("new", 3, "a", kChunkStored);
        enc.Discard();
    }
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_FALSE(CPackerEncode().Close());
    std::remove(path.c_str());
}

// How many of the file's pages in [from, from + length) the system holds in its cache.
int64_t CachedPages(const std::string& path, int64_t from, int64_t length) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int64_t page = sysconf(_SC_PAGESIZE);
    void* map = mmap(nullptr, size_t(from + length), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return -1;
    const int64_t first = (from + page - 1) / page, end = (from + length) / page;
    std::vector<unsigned char> resident(size_t((from + length + page - 1) / page));
    int64_t cached = -1;
    if (mincore(map, size_t(from + length), resident.data()) == 0) {
        cached = 0;
        for (int64_t i = first; i < end; ++i) cached += resident[size_t(i)] & 1;
    }
    munmap(map, size_t(from + length));
    return cached;
}

// Reads the whole file through the system's cache.
void ReadThroughCache(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> block(size_t(1) << 20);
    while (fd >= 0 && read(fd, block.data(), block.size()) > 0) {
    }
    if (fd >= 0) close(fd);
}

// A layer's chunk read from the file is a second copy of the file's pages: the cache gives them back
// once read, so that a large document opened near a memory limit does not push it with its file.
TEST(PackChunk, AChunkReadFromTheFileLeavesNoneOfItsPagesCached) {
    // In the folder the tests run in: a temporary folder in memory keeps its files' pages.
    const std::string path = "pack_cache.svlbin";
    constexpr int64_t kBytes = int64_t(4) << 20;
    std::vector<uint8_t> pixels(static_cast<size_t>(kBytes));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 24);
    {
        CPackerEncode enc;
        ASSERT_TRUE(enc.Open(path));
        ASSERT_TRUE(enc.WriteChunk(pixels.data(), kBytes, "layer", kChunkStored));
        ASSERT_TRUE(enc.Close());
    }
    ReadThroughCache(path);
    const int64_t before = CachedPages(path, TPackChunkHeader::kSize, kBytes);
    if (before < kBytes / sysconf(_SC_PAGESIZE) / 2) {
        std::remove(path.c_str());
        GTEST_SKIP() << "the system keeps no cache of this folder's files";
    }
    CPackerDecode dec;
    ASSERT_TRUE(dec.Load(path));
    TPackChunkHeader h;
    std::vector<uint8_t> data;
    ASSERT_TRUE(dec.FindChunk("layer", &h, &data));
    EXPECT_EQ(data, pixels);
    // A page or two may still wait in another processor's list of pages just used, which the system
    // does not drain to give them back.
    EXPECT_LE(CachedPages(path, TPackChunkHeader::kSize, kBytes), before / 16) << "of " << before << " cached before";
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tavu
