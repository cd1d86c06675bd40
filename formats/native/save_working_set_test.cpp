// A save in the program's own formats holds a small working set beside the document whatever the
// page: the layers' tiles and the pictures' rasters go into the file as they are compressed, and the
// XML part is printed a layer at a time. What a save holds at its most stays within what it was
// weighed at, the file reads back as the document was, and neither the backup of a file larger than
// what is left nor a companion that does not fit makes the save fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "document/manga_engine.h"
#include "formats/native/native_save.h"
#include "formats/native/native_test_util.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "formats/native/svl_parts.h"
#include "platform/test_memory_limit.h"
#include "platform/test_process_room.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;
using native_test::AddObject;
using native_test::TempPath;

constexpr int64_t kMegabyte = int64_t(1) << 20;
constexpr int32_t kWidth = 1600, kHeight = 1200;

uint32_t Pattern(int32_t x, int32_t y) { return 0xff000000u | uint32_t(x * 7 + y * 13) * 2654435761u >> 8; }

// Two painted layers, and a vector layer holding a picture as large as the page, a text and a stroke.
std::unique_ptr<CMangaEngine> PageWithALargePicture() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(kWidth, kHeight, CMangaLayer::kKind32);
    CImageTile32& painted = doc->GetActiveLayer()->tiles32;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) painted.SetPixel(x, y, Pattern(x, y));
    int32_t index = 0;
    CMangaLayer* grey = doc->AddLayer8(&index);
    for (int32_t y = 0; y < kHeight; y += 3) grey->tiles8.SetPixel(y % kWidth, y, uint8_t(y | 1));
    CMangaLayer* vectors = doc->AddVectorLayer(&index);
    CImageTile32 picture;
    picture.Resize(kWidth, kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) picture.SetPixel(x, y, Pattern(y, x));
    EXPECT_TRUE(AddObject(vectors)->SetImageTiles32(picture, TMangaVectorProp::kImage));
    CMangaVector* text = AddObject(vectors);
    text->InitText("");
    text->text.AddLine("Ab");
    text->RenderText();
    std::vector<CStrokePoint> stroke;
    for (int i = 0; i < 2000; ++i) stroke.push_back({i * 0.75, 300 + (i % 40) * 1.5, 0.5});
    AddObject(vectors)->SetStroke(stroke, 4, 0.25, true);
    return doc;
}

const CMangaVector& Picture(const CMangaEngine& doc) { return *doc.GetLayerAt(2)->objects.Get(0); }

TEST(NativeSaveWorkingSet, StaysWithinItsWeighingAndReadsBackWhole) {
    auto doc = PageWithALargePicture();
    const int64_t weighed = SvlSaveWorkingBytes(*doc);
    // Far inside what is kept back for unwinding (64 MB below a limit of a few gigabytes), where the
    // picture's rows alone take 7.5 MB.
    EXPECT_LT(weighed, 8 * kMegabyte);
    for (const char* ext : {".svk", ".svl"}) {
        const std::string path = TempPath(std::string("working_set") + ext);
        platform::test::ResetPeakAllocated();
        const int64_t base = platform::test::AllocatedBytes();
        ASSERT_TRUE(ext[3] == 'k' ? SaveSvk(doc.get(), path, nullptr) : SaveSvl(doc.get(), path, nullptr));
        const int64_t held = platform::test::PeakAllocatedBytes() - base;
        EXPECT_LE(held, weighed) << ext;
        CMangaEngine back(nullptr, nullptr);
        ASSERT_TRUE(ext[3] == 'k' ? LoadSvk(&back, path, nullptr, nullptr) : LoadSvl(&back, path, nullptr, nullptr));
        native_test::ExpectSameDocument(*doc, back);
        native_test::ExpectSameGrid(Picture(*doc).tiles32, Picture(back).tiles32, ext);
        fs::remove(path);
        if (ext[3] == 'l') fs::remove(SvlBinaryPath(path));
    }
}

TEST(NativeSaveWorkingSet, BackupsAndCompanionsNeverMakeTheSaveFail) {
    auto doc = PageWithALargePicture();
    const std::string folder = TempPath("working_set_companions/");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "page.svk";
    ASSERT_TRUE(SaveSvk(doc.get(), path, nullptr));
    const uintmax_t saved = fs::file_size(path);
    // The file being backed up is larger than the room the save is given below.
    ASSERT_GT(int64_t(saved), SvlSaveWorkingBytes(*doc) + 2 * kMegabyte);
    TNativeSaveSettings settings;
    settings.autoBackup = settings.thumbSave = settings.textSave = true;
    // A picture companion of the whole page does not fit beside the save; the file being backed up
    // is larger than the room, but is copied a block at a time.
    settings.thumbWidth = kWidth;
    {
        platform::test::CTestProcessRoom room(SvlSaveWorkingBytes(*doc) + 2 * kMegabyte);
        EXPECT_TRUE(RunNativeSave(settings, nullptr, doc.get(), path, ".svk", nullptr));
    }
    EXPECT_FALSE(fs::exists(folder + "_thumb_/page.png"));
    EXPECT_EQ(native_test::ReadFile(folder + "page_t.txt"), "Ab\n\n");
    int backups = 0;
    for (const auto& entry : fs::directory_iterator(folder + "_backup_")) {
        EXPECT_EQ(fs::file_size(entry.path()), saved);
        ++backups;
    }
    EXPECT_EQ(backups, 1);
    // With the room it needs, the picture companion is written.
    EXPECT_TRUE(RunNativeSave(settings, nullptr, doc.get(), path, ".svk", nullptr));
    EXPECT_TRUE(fs::exists(folder + "_thumb_/page.png"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tavu
