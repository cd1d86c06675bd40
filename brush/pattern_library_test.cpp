/*
 * Checks the pattern library on real files: each test builds its own temporary settings folder,
 * runs the commands there, then compares the list, the messages and the folders on disk. Pictures
 * are written by the BMP writer or put together byte by byte, so a header can declare what its
 * data does not hold. Commands that take the list as const, or not at all, leave it stale, so the
 * tests load the set again before using indices. Reads that could take a lot of memory run in a
 * child with limited room, and only a yes or no and the memory growth come back.
 */
#include "brush/pattern_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include "brush/default_patterns.h"
#include "image/bmp24_writer.h"
#include "platform/test_memory_limit.h"
#include "support/child_room_test_util.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
namespace fs = std::filesystem;

namespace {

// A settings folder that lives as long as the object; mkdtemp replaces the six X with characters
// that make the name unique, so tests running side by side do not meet. The root ends in a slash
// because every path is made by plain concatenation.
struct TLibrary {
    std::string root;
    TLibrary() {
        std::string pattern = (fs::temp_directory_path() / "sorvel_patterns_XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern + "/";
    }
    ~TLibrary() {
        // The error_code overload keeps remove_all from throwing out of a destructor, which would
        // end the whole test program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Set(int32_t s) const { return GetPatternSetFolder(root, s); }
    static bool Read(const std::string& path, CImage32* image) { return LoadBmpColour(image, path); }
    // Writes a white 4 x 4 picture with one coloured pixel at the top left, which lets a test tell
    // where a repetition begins. The file lands in the settings folder, outside the sets, so it is
    // not listed until it is copied or added. The check is an EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::string MakePicture(const std::string& name, uint32_t colour = 0xFF000000) const {
        CImage32 image;
        image.Resize(4, 4);
        image.Fill(0xFFFFFFFF);
        image.SetPixel(0, 0, colour);
        const std::string path = root + name;
        EXPECT_TRUE(SaveBmp24(image, path, 96, nullptr));
        return path;
    }
    // Names in a list and on disk (patterns only), both sorted.
    static std::vector<std::string> Names(const std::vector<CTextureInfo>& list) {
        std::vector<std::string> n;
        for (const CTextureInfo& e : list) n.push_back(e.name);
        std::sort(n.begin(), n.end());
        return n;
    }
    // Lists regular files only, so the thumb and loop folders inside a set do not show up as
    // patterns. A directory iterator has no defined order, hence the sort. A folder that does not
    // exist makes the iterator throw, which fails the test.
    std::vector<std::string> Files(int32_t set, const char* sub = "") const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(Set(set) + sub))
            if (e.is_regular_file()) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line can read the file. An existing file is replaced.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores the value low byte first, as BMP headers need whatever the machine's byte order: 300
// (0x12C) becomes 2C 01 00 00. The four bytes must exist already, since nothing grows the vector
// here.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An uncompressed BMP with the given palette and rows (bottom-up unless height < 0).
std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bits, const std::vector<uint32_t>& palette,
                         const std::vector<std::vector<uint8_t>>& rows) {
    // 14 bytes of file header and 40 of info header, then four bytes a palette entry. Fields not
    // set below stay 0, compression (offset 30) among them, which means uncompressed.
    std::vector<uint8_t> b(54 + palette.size() * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixel offset is taken before the rows are appended, so it points just behind the
    // palette: 54 + 2 * 4 = 62 for two colours, 54 + 1024 = 1078 for 256.
    Put32(b, 10, uint32_t(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(width));
    Put32(b, 22, uint32_t(height));
    b[26] = 1;
    b[28] = uint8_t(bits);
    Put32(b, 46, uint32_t(palette.size()));
    // An entry written as 0xRRGGBB comes out as blue, green, red, 0, the order a BMP palette has.
    for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + i * 4, palette[i]);
    // Rows are appended as they are, so the caller pads each one to a multiple of four bytes.
    for (const auto& row : rows) b.insert(b.end(), row.begin(), row.end());
    return b;
}

TEST(PatternLibrary, FoldersCacheNamesAndMigrationOfTheFlatLayout) {
    // The extension stays in the cache name, so dots.png and dots.bmp in one set do not share a
    // cache. Only the last dot is replaced, and the case is kept.
    EXPECT_EQ(GetPatternThumbName("dots.png"), "dots_png.bmp");
    EXPECT_EQ(GetPatternThumbName("lines.PSD"), "lines_PSD.bmp");
    EXPECT_EQ(GetPatternThumbName("a.b.png"), "a.b_png.bmp");
    EXPECT_TRUE(IsPatternFileName("x.PNG"));
    EXPECT_FALSE(IsPatternFileName("x.gif"));
    EXPECT_FALSE(IsPatternFileName("desktop.ini"));

    TLibrary lib;
    fs::create_directories(lib.root + "pattern/thumb");
    fs::create_directories(lib.root + "pattern/loop");
    fs::create_directories(lib.root + "pattern/--");
    // One byte is enough for these files: the move goes by names and does not need a readable
    // picture.
    WriteBytes(lib.root + "pattern/x.png", {1});
    WriteBytes(lib.root + "pattern/y.png", {1});
    WriteBytes(lib.root + "pattern/--/y.png", {2});  // taken: y.png stays where it was
    WriteBytes(lib.root + "pattern/thumb/x_png.bmp", {1});
    WriteBytes(lib.root + "pattern/loop/x_png.bmp", {1});
    // False because the pattern folder existed, even though the set folders still had to be made.
    EXPECT_FALSE(CreatePatternFolders(lib.root));
    EXPECT_TRUE(fs::exists(lib.root + "pattern/--/x.png"));
    EXPECT_TRUE(fs::exists(lib.root + "pattern/--/thumb/x_png.bmp"));
    EXPECT_TRUE(fs::exists(lib.root + "pattern/--/loop/x_png.bmp"));
    EXPECT_TRUE(fs::exists(lib.root + "pattern/y.png"));
    // The old cache folders go even though y.png stays behind in the flat folder.
    EXPECT_FALSE(fs::exists(lib.root + "pattern/thumb"));
    EXPECT_FALSE(fs::exists(lib.root + "pattern/loop"));
    for (const char* set : {"A", "B", "C", "D", "E"}) EXPECT_TRUE(fs::is_directory(lib.root + "pattern/" + set + "/thumb"));

    TLibrary fresh;
    EXPECT_TRUE(CreatePatternFolders(fresh.root));
    EXPECT_FALSE(CreatePatternFolders(fresh.root));
}

// Covers an empty set, a readable and an unreadable pattern, files that must not be listed, and a
// cache that has to be made again.
TEST(PatternLibrary, LoadingASetListsPatternsAndRemakesMissingCaches) {
    TLibrary lib;
    CreatePatternFolders(lib.root);
    std::vector<CTextureInfo> list;
    LoadPatternSet(lib.root, 1, TLibrary::Read, &list);
    EXPECT_TRUE(list.empty());
    fs::copy_file(lib.MakePicture("dots.bmp"), lib.Set(1) + "dots.bmp");
    WriteBytes(lib.Set(1) + "dots.png", {1, 2, 3});  // unreadable
    WriteBytes(lib.Set(1) + "notes.txt", {1});
    // A picture inside the thumb folder must not be taken for a pattern of the set.
    WriteBytes(lib.Set(1) + "thumb/stray.bmp", {1});
    LoadPatternSet(lib.root, 1, TLibrary::Read, &list);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(TLibrary::Names(list), (std::vector<std::string>{"dots.bmp", "dots.png"}));
    EXPECT_EQ(list[0].thumbnail.width, 50);
    EXPECT_EQ(list[0].loop.width, 256);
    EXPECT_EQ(list[0].loop.height, 128);
    EXPECT_EQ(list[0].smallLoop.width, 25);
    // A 4 x 4 pattern fills the thumbnail: black corner pixel scaled up at the top left.
    EXPECT_EQ(list[0].loop.GetPixel(4, 4), 0xFF000000u);
    // The loop repeats the pattern at its own size: x = 4 is column 4 mod 4 = 0 of the second
    // repetition, the black one, and x = 5 is column 1, which is white.
    EXPECT_EQ(list[0].loop.GetPixel(5, 4), 0xFFFFFFFFu);
    EXPECT_EQ(list[1].thumbnail.width, 1);  // the unreadable one is listed without pictures
    EXPECT_TRUE(fs::exists(lib.Set(1) + "thumb/dots_bmp.bmp"));
    // An unreadable picture leaves no cache file behind, so nothing on disk passes for its
    // thumbnail.
    EXPECT_FALSE(fs::exists(lib.Set(1) + "thumb/dots_png.bmp"));
    fs::remove(lib.Set(1) + "thumb/dots_bmp.bmp");
    LoadPatternSet(lib.root, 1, TLibrary::Read, &list);
    EXPECT_TRUE(fs::exists(lib.Set(1) + "thumb/dots_bmp.bmp"));
}

// Walks one library through every command in turn; each step starts from the files and the list
// the step before left, so the order of the blocks matters.
TEST(PatternLibrary, AddDeleteRenameAndMoveKeepListAndFilesInAgreement) {
    TLibrary lib;
    CreatePatternFolders(lib.root);
    std::vector<CTextureInfo> list;
    std::string message;
    CImage32 image;
    const std::string a = lib.MakePicture("a.bmp"), b = lib.MakePicture("b.bmp");
    ASSERT_TRUE(LoadBmpColour(&image, a));
    EXPECT_EQ(AddPatternImage(lib.root, 0, image, a, &list, &message), TPatternResult::Done);
    // The file is copied from the path while the caches are made from `image`; a.bmp and b.bmp
    // hold the same picture, so one loaded image serves both.
    EXPECT_EQ(AddPatternImage(lib.root, 0, image, b, &list, &message), TPatternResult::Done);
    EXPECT_EQ(AddPatternImage(lib.root, 0, image, a, &list, &message), TPatternResult::Duplicate);
    // The message is searched, not compared whole, so it may hold more than this sentence. Its
    // text is Japanese in Shift-JIS, so the test relies on Japanese being the current interface
    // language.
    EXPECT_NE(message.find(Utf8ToSjis("ファイル名が重複しているため、追加できません")), std::string::npos);
    EXPECT_EQ(TLibrary::Names(list), lib.Files(0));
    EXPECT_EQ(lib.Files(0, "thumb"), (std::vector<std::string>{"a_bmp.bmp", "b_bmp.bmp"}));
    // A source that cannot be copied adds nothing.
    EXPECT_EQ(AddPatternImage(lib.root, 0, image, lib.root + "gone.bmp", &list, &message), TPatternResult::Failed);
    EXPECT_EQ(TLibrary::Names(list), lib.Files(0));

    // Rename: the unchanged name and an existing one are refused, a new one moves file and caches.
    std::string why;
    // Entries are appended, so list[0] is a.bmp and "a" is its own present name.
    EXPECT_FALSE(CheckPatternName("a", ".bmp", list[0].path, &why));
    EXPECT_EQ(why, Utf8ToSjis("ファイル名が重複しています"));
    EXPECT_FALSE(CheckPatternName("a:b", ".bmp", list[0].path, &why));
    EXPECT_EQ(why, Utf8ToSjis("不正なファイル名です"));
    EXPECT_FALSE(CheckPatternName("", ".bmp", list[0].path, &why));
    EXPECT_FALSE(CheckPatternName("new", ".bmp", "", &why));
    // `why` held a reason from the calls above, so this also shows that the old text is cleared.
    EXPECT_TRUE(why.empty());
    EXPECT_TRUE(CheckPatternName("c", ".bmp", list[0].path, &why));
    // The refused rename leaves a.bmp in place, so list[0].path is still good for the next call.
    // After the successful one it is stale, hence the reload.
    EXPECT_EQ(RenamePattern(lib.root, 0, list[0].path, "b", &message), TPatternResult::Duplicate);
    EXPECT_EQ(RenamePattern(lib.root, 0, list[0].path, "c", &message), TPatternResult::Done);
    LoadPatternSet(lib.root, 0, TLibrary::Read, &list);
    EXPECT_EQ(TLibrary::Names(list), (std::vector<std::string>{"b.bmp", "c.bmp"}));
    EXPECT_EQ(lib.Files(0, "loop"), (std::vector<std::string>{"b_bmp.bmp", "c_bmp.bmp"}));

    // Move: a name taken in the target set is refused; otherwise the file moves and its caches go.
    fs::copy_file(b, lib.Set(2) + "b.bmp");
    // The reload put the list in name order: index 0 is b.bmp, which set 2 now has too, and index
    // 1 is c.bmp.
    EXPECT_EQ(MovePatternToSet(lib.root, 0, 0, 2, list, &message), TPatternResult::Duplicate);
    EXPECT_EQ(MovePatternToSet(lib.root, 0, 1, 2, list, &message), TPatternResult::Done);
    LoadPatternSet(lib.root, 0, TLibrary::Read, &list);
    EXPECT_EQ(TLibrary::Names(list), (std::vector<std::string>{"b.bmp"}));
    EXPECT_EQ(lib.Files(0, "thumb"), (std::vector<std::string>{"b_bmp.bmp"}));
    EXPECT_EQ(lib.Files(2), (std::vector<std::string>{"b.bmp", "c.bmp"}));

    // Delete: file, caches and entry go together.
    EXPECT_EQ(DeletePattern(lib.root, 0, 0, &list, &message), TPatternResult::Done);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(lib.Files(0).empty());
    EXPECT_TRUE(lib.Files(0, "thumb").empty());
    EXPECT_TRUE(lib.Files(0, "loop").empty());
}

TEST(PatternLibrary, APatternWhoseFileCannotBeDeletedStaysListed) {
    TLibrary lib;
    CreatePatternFolders(lib.root);
    const std::string file = lib.Set(2) + "b.bmp";
    fs::copy_file(lib.MakePicture("b.bmp"), file);
    // The set is loaded while b.bmp is still a file, so that the entry exists before the file is
    // swapped for a folder.
    std::vector<CTextureInfo> list;
    LoadPatternSet(lib.root, 2, TLibrary::Read, &list);
    // Something that no one can remove as a file, the superuser included: a folder of that name
    // with a file in it.
    fs::remove(file);
    fs::create_directory(file);
    std::ofstream(file + "/inside") << "x";
    std::string message;
    EXPECT_EQ(DeletePattern(lib.root, 2, 0, &list, &message), TPatternResult::Failed);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(message.empty());
    // The delete must not reach into a folder: what lies inside has to survive the failed command.
    EXPECT_TRUE(fs::exists(file + "/inside"));
}

TEST(PatternLibrary, BmpPatternsAreReadAtTheirOwnDepthAndBadHeadersAreRefused) {
    TLibrary lib;
    // 10 pixels wide, 1 bit: 2 data bytes and 2 padding bytes a row. Left pixel black in row 0.
    const std::vector<std::vector<uint8_t>> rows1 = {{0x00, 0x00, 0, 0}, {0x80, 0x40, 0, 0}};  // bottom-up
    // One palette for the same bits, and whether a set bit then means ink.
    struct Case {
        std::vector<uint32_t> palette;
        bool inkWhereBitSet;
    };
    // White then black makes a set bit ink, and the reverse makes a clear bit ink. With two equal
    // colours neither is darker, and the set bit counts as ink.
    for (const Case& c : {Case{{0xFFFFFF, 0x000000}, true}, Case{{0x000000, 0xFFFFFF}, false},
                          Case{{0x808080, 0x808080}, true}}) {
        WriteBytes(lib.root + "p.bmp", Bmp(10, 2, 1, c.palette, rows1));
        CImage1 plane1;
        CImage8 plane8;
        ASSERT_EQ(LoadPatternPlanes(lib.root + "p.bmp", &plane1, &plane8), 1);
        // Row 0 is the second one stored. 0x80 sets the highest bit of the first byte, x = 0, and
        // 0x40 the second highest of the next byte, x = 8 + 1 = 9.
        EXPECT_EQ(plane1.GetPixel(0, 0), c.inkWhereBitSet ? 1 : 0);
        EXPECT_EQ(plane1.GetPixel(9, 0), c.inkWhereBitSet ? 1 : 0);
        EXPECT_EQ(plane1.GetPixel(1, 0), c.inkWhereBitSet ? 0 : 1);
        EXPECT_EQ(plane1.GetPixel(0, 1), c.inkWhereBitSet ? 0 : 1);
    }
    // 8 bits, grey palette: ink 255 - grey; 10 wide has 2 padding bytes. A coloured entry: colour.
    std::vector<uint32_t> grey(256);
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
    const std::vector<std::vector<uint8_t>> rows8 = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                     {200, 1, 2, 3, 4, 5, 6, 7, 8, 255, 0, 0}};
    WriteBytes(lib.root + "g.bmp", Bmp(10, 2, 8, grey, rows8));
    CImage1 p1;
    CImage8 p8;
    ASSERT_EQ(LoadPatternPlanes(lib.root + "g.bmp", &p1, &p8), 8);
    // Palette entry 200 is grey 200, so the ink is 255 - 200 = 55; the byte 255 at x = 9 gives 0.
    EXPECT_EQ(p8.GetPixel(0, 0), 55);
    EXPECT_EQ(p8.GetPixel(9, 0), 0);
    // One coloured entry among 256 is enough to make the file a colour picture, and 32 sends the
    // caller to the colour reader.
    grey[7] = 0x00FF0000;
    WriteBytes(lib.root + "g.bmp", Bmp(10, 2, 8, grey, rows8));
    EXPECT_EQ(LoadPatternPlanes(lib.root + "g.bmp", &p1, &p8), 32);
    // Top-down rows are read in their own order.
    WriteBytes(lib.root + "t.bmp", Bmp(10, -2, 1, {0xFFFFFF, 0}, rows1));
    // The bytes of the first palette case, but with height -2: the row starting with 0x80 is
    // stored second and is now y = 1.
    ASSERT_EQ(LoadPatternPlanes(lib.root + "t.bmp", &p1, &p8), 1);
    EXPECT_EQ(p1.GetPixel(0, 1), 1);
    // Damaged headers: too many palette entries, a pixel offset past the data, a short file, a
    // header size beyond the file. None is read.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> b = Bmp(10, 2, 8, std::vector<uint32_t>(256, 0), rows8);
        change(b);
        WriteBytes(lib.root + "d.bmp", b);
        int32_t dpi;
        return LoadBmp8BitGrey(&p8, lib.root + "d.bmp", &dpi);
    };
    // The unchanged file must be read, so that each refusal below comes from its one change.
    EXPECT_TRUE(damaged([](std::vector<uint8_t>&) {}));
    EXPECT_FALSE(damaged([](std::vector<uint8_t>& b) { Put32(b, 46, 300); }));
    // The file is 54 + 1024 + 24 = 1102 bytes long, and an offset of 1102 leaves no pixel data at
    // all.
    EXPECT_FALSE(damaged([](std::vector<uint8_t>& b) { Put32(b, 10, uint32_t(b.size())); }));
    // Three bytes take the two padding bytes of the last stored row and one real pixel.
    EXPECT_FALSE(damaged([](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }));
    EXPECT_FALSE(damaged([](std::vector<uint8_t>& b) { Put32(b, 14, 100000); }));
    // Rounding this width up to a multiple of four no longer fits a signed 32-bit number.
    EXPECT_FALSE(damaged([](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }));
}

// A pattern is held to the pattern limit from its file's header by every reader: a 1,094-byte
// run-length file declaring 32760 x 32760, and a plain one wider than 8192 pixels, are refused
// before a row is decoded or a picture made.
TEST(PatternLibrary, PatternsLargerThanTheLimitAreRefusedFromTheHeader) {
    TLibrary lib;
    std::vector<uint32_t> grey(256);
    for (uint32_t i = 0; i < 256; ++i) grey[i] = i * 0x010101u;
    // Seven runs of 255 pixels and the end mark 0, 1, against 32760 * 32760 declared pixels: over
    // 1 GB as ink and four times that as colour.
    std::vector<uint8_t> bomb =
        Bmp(32760, 32760, 8, grey, {{255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 255, 1, 0, 1}});
    Put32(bomb, 30, 1);  // run-length 8 bits
    ASSERT_EQ(bomb.size(), 1094u);
    WriteBytes(lib.root + "bomb.bmp", bomb);
    // The child returns true as soon as one reader accepts the file. For LoadPatternPlanes, 32
    // means that neither plane was filled.
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
        CImage32 colour;
        CImage1 p1;
        CImage8 p8;
        int32_t dpi = 0;
        return LoadBmpColour(&colour, lib.root + "bomb.bmp") ||
               LoadBmp8BitGrey(&p8, lib.root + "bomb.bmp", &dpi) ||
               LoadPatternPlanes(lib.root + "bomb.bmp", &p1, &p8) != 32;
    });
    // Checked first, because the expected result is false and must be the readers' answer.
    ASSERT_TRUE(run.ran);
    EXPECT_FALSE(run.result);
    EXPECT_LT(run.peakGrowthMb, 48);

    for (const auto& [width, read] : {std::pair<int32_t, bool>{8192, true}, {8193, false}}) {
        // Rows are padded to four bytes: 8192 stays 8192, and 8193 becomes 8196 / 4 * 4 = 8196.
        const std::vector<uint8_t> row(size_t(width + 3) / 4 * 4, 0x80);
        WriteBytes(lib.root + "wide.bmp", Bmp(width, 1, 8, grey, {row}));
        CImage32 colour;
        std::string why;
        EXPECT_EQ(LoadBmpColour(&colour, lib.root + "wide.bmp", &why), read) << width;
        // A file that is read must leave the reason empty.
        EXPECT_EQ(why, read ? "" : "BMP: the picture (8193 x 1 pixels) is larger than a pattern may be");
        CImage1 p1;
        CImage8 p8;
        EXPECT_EQ(LoadPatternPlanes(lib.root + "wide.bmp", &p1, &p8), read ? 8 : 32) << width;
    }

    // Within the limit, the picture a pattern becomes is weighed against what the program can still
    // have before a row is decoded: where 16 MB of file are read and some 56 MB are left, a grey
    // pattern of 4096 x 4096 is read as ink (16 MB), and not as colour (64 MB).
    const std::vector<uint8_t> row(4096, 0x80);
    WriteBytes(lib.root + "large.bmp", Bmp(4096, 4096, 8, grey, std::vector<std::vector<uint8_t>>(4096, row)));
    const TChildRun room = RunInChildWithRoom(kChildTestRoom, [&] {
        // Should the limit not be set, the run returns false and the test fails instead of passing
        // without a limit.
        if (!platform::test::LimitAddressSpace(int64_t(72) << 20)) return false;
        CImage32 colour;
        CImage8 p8;
        int32_t dpi = 0;
        // Colour needs 16 + 64 = 80 MB with the file and must fail under 72; grey needs 16 + 16 =
        // 32 and must succeed in the same process.
        return !LoadBmpColour(&colour, lib.root + "large.bmp") && LoadBmp8BitGrey(&p8, lib.root + "large.bmp", &dpi);
    });
    ASSERT_TRUE(room.ran);
    EXPECT_TRUE(room.result);
}

}  // namespace

namespace {

TEST(PatternLibrary, StarterPatternsAreWrittenOnceAndReadAtTheirDepth) {
    TLibrary lib;
    ASSERT_TRUE(CreatePatternFolders(lib.root));
    ASSERT_TRUE(InstallDefaultPatterns(lib.Set(0)));
    std::vector<CTextureInfo> list;
    LoadPatternSet(lib.root, 0, TLibrary::Read, &list);
    ASSERT_EQ(int32_t(list.size()), kDefaultPatternCount);
    for (const CTextureInfo& p : list) {
        CImage1 p1;
        CImage8 p8;
        const int32_t depth = LoadPatternPlanes(p.path, &p1, &p8);
        // Names starting with "lines" or "cross" belong to 1-bit files, the others to 8-bit ones.
        // A new starter pattern has to follow this naming or change the test.
        EXPECT_EQ(depth, p.name.starts_with("lines") || p.name.starts_with("cross") ? 1 : 8) << p.name;
        EXPECT_EQ(p.thumbnail.width, 50) << p.name;
    }
    CImage1 p1;
    CImage8 p8;
    ASSERT_EQ(LoadPatternPlanes(lib.Set(0) + "gradient_horizontal.bmp", &p1, &p8), 8);
    // Ink runs from full at the left to paper at column 255.
    EXPECT_EQ(p8.GetPixel(0, 0), 255);
    EXPECT_EQ(p8.GetPixel(255, 15), 0);
    ASSERT_EQ(LoadPatternPlanes(lib.Set(0) + "lines_horizontal.bmp", &p1, &p8), 1);
    EXPECT_EQ(p1.GetPixel(3, 1), 1);
    EXPECT_EQ(p1.GetPixel(3, 2), 0);
    // A user's own file of the same name is kept.
    WriteBytes(lib.Set(0) + "dots_10.bmp", {7});
    // A file that is there already counts as success; its size of one byte shows that it was not
    // written over.
    EXPECT_TRUE(InstallDefaultPatterns(lib.Set(0)));
    EXPECT_EQ(fs::file_size(lib.Set(0) + "dots_10.bmp"), 1u);
}

}  // namespace
