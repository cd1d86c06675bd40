// Every picture writer writes a temporary file beside its target and puts it in the target's place
// only once written whole: a write that fails (here the process may write no more than 4 KB, a
// limit root is held to too) or a target that cannot be made answers false with a reason and
// leaves the old file as it was, with no temporary file left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/images/bmp_tiles.h"
#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/image32.h"
#include "image/random.h"
#include "platform/test_tools.h"

namespace tavu {
namespace {

using namespace testtools;

// Writes beyond the limit fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousSignal_);
    }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
};

struct Writer {
    const char* name;
    std::function<bool(const std::string& path)> write;
};

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PictureWriters, AFailedWriteLeavesTheOldFileWhole) {
    // Noise, so that no writer's compression gets the picture under the limit.
    SeedRandom(7);
    CImageTile32 plane32;
    plane32.Resize(300, 200);
    CImageTile8 plane8;
    plane8.Resize(300, 200);
    CImageTile1 plane1;
    plane1.Resize(600, 400);
    CImage32 image(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t v = uint32_t(DrawRandom()) << 16 ^ uint32_t(DrawRandom());
            plane32.SetPixel(x, y, v);
            plane8.SetPixel(x, y, uint8_t(v));
            image.SetPixel(x, y, v);
        }
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; x += 8) plane1.SetByte(x, y, uint8_t(DrawRandom()));
    const Writer writers[] = {
        {"TIFF 24", [&](const std::string& p) { return SaveTiffTiles24(plane32, 600, p, nullptr); }},
        {"TIFF 8", [&](const std::string& p) { return SaveTiffTiles8(plane8, 600, p, nullptr); }},
        {"TIFF 1", [&](const std::string& p) { return SaveTiffTiles1(plane1, 600, p, nullptr); }},
        {"BMP 24", [&](const std::string& p) { return SaveBmpTiles24(plane32, p, 600, nullptr); }},
        {"BMP 8", [&](const std::string& p) { return SaveBmpTiles8(plane8, p, 600, nullptr); }},
        {"BMP 1", [&](const std::string& p) { return SaveBmpTiles1(plane1, p, 600, nullptr); }},
        {"PNG 32", [&](const std::string& p) { return SavePngTiles32(p, plane32, nullptr); }},
        {"PNG 24", [&](const std::string& p) { return SavePngTiles24(p, plane32, nullptr); }},
        {"PNG 8", [&](const std::string& p) { return SavePngTiles8(p, plane8, nullptr); }},
        {"PNG 1", [&](const std::string& p) { return SavePngTiles1(p, plane1, nullptr); }},
        {"TGA", [&](const std::string& p) { return image.SaveTga(p); }},
        {"JPEG", [&](const std::string& p) { return SaveJpegFile(&image, p, 95); }},
    };
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    for (const Writer& w : writers) {
        ScratchFolder dir;
        const std::string target = dir.Path() + "/picture";
        ASSERT_TRUE(WriteWholeFile(target, old));
        TakePictureFailure();
        {
            FileSizeLimit limit(4096);
            EXPECT_FALSE(w.write(target)) << w.name;
        }
        EXPECT_FALSE(TakePictureFailure().empty()) << w.name;
        std::vector<uint8_t> kept;
        ASSERT_TRUE(ReadWholeFile(target, &kept));
        EXPECT_EQ(kept, old) << w.name;
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"picture"}) << w.name;

        // A target inside a path through a regular file, and a target that is a folder.
        EXPECT_FALSE(w.write(target + "/inside")) << w.name;
        EXPECT_FALSE(TakePictureFailure().empty()) << w.name;
        std::filesystem::create_directory(dir.Path() + "/folder");
        EXPECT_FALSE(w.write(dir.Path() + "/folder")) << w.name;
        EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/folder")) << w.name;

        // Without a limit the new file takes the old one's place.
        ASSERT_TRUE(w.write(target)) << w.name << ": " << TakePictureFailure();
        ASSERT_TRUE(ReadWholeFile(target, &kept));
        EXPECT_GT(kept.size(), 4096u) << w.name;
        EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "picture"})) << w.name;
    }
}

}  // namespace
}  // namespace tavu
