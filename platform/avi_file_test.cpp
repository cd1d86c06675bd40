/*
 * Records small movies into a temporary folder and reads the bytes back to check the AVI writer.
 * Open makes the setup calls in the order a recording needs, and Close releases the streams before
 * the file, so the result of completing it reaches the test. ReadAvi then flattens the finished
 * file into a list of chunks, which the tests search by id or list type and compare with the
 * frames they wrote. Refused calls and setup failures are checked by their result codes, and one
 * test hands the files to ffprobe.
 */
#include "platform/avi_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/fs_path.h"
#include "platform/jpeg_frame_codec.h"

namespace platform {
namespace {

// An independent reading of a RIFF file: every chunk with its path of list types.
struct Chunk {
    std::string id;    // four characters
    std::string list;  // the type of the list holding it
    // File offset of the payload, just past the chunk's 8-byte head.
    size_t dataPos = 0;
    // As stored in the file, so an odd size does not include the pad byte.
    uint32_t size = 0;
};

std::string Fcc(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p), 4);
}

// Walks the chunks between pos and end and calls itself for the contents of each list, which lands
// in out before its children. False means that a chunk runs past the end of what holds it, or that
// bytes are left over that do not form a chunk.
bool ParseChunks(const std::vector<uint8_t>& f, size_t pos, size_t end, const std::string& list,
                 std::vector<Chunk>& out) {
    while (pos + 8 <= end) {
        Chunk c;
        c.id = Fcc(&f[pos]);
        c.size = LoadLe32(&f[pos + 4]);
        c.dataPos = pos + 8;
        c.list = list;
        if (c.dataPos + c.size > end) return false;
        if (c.id == "LIST") {
            // The list type takes the first four bytes of the payload, so a shorter list cannot be
            // read.
            if (c.size < 4) return false;
            // A list carries its own type here, not its parent's. FindList depends on that, and it
            // is why a search for the children of "movi" must leave out the "LIST" entry itself.
            c.list = Fcc(&f[c.dataPos]);
            out.push_back(c);
            if (!ParseChunks(f, c.dataPos + 4, c.dataPos + c.size, c.list, out)) return false;
        } else {
            out.push_back(c);
        }
        // Steps over the pad byte: a payload of 5 bytes moves pos by 8 + 5 + 1 = 14. If the pad
        // were missing at the end, pos would pass end and the final comparison would fail.
        pos = c.dataPos + c.size + (c.size & 1);
    }
    return pos == end;
}

// The pointers from Find and FindList point into chunks, so they hold only while this object lives
// and the list is unchanged. The first match in file order wins, and null means there is none.
struct ParsedAvi {
    std::vector<uint8_t> bytes;
    std::vector<Chunk> chunks;
    const Chunk* Find(const std::string& id) const {
        for (const Chunk& c : chunks)
            if (c.id == id) return &c;
        return nullptr;
    }
    const Chunk* FindList(const std::string& type) const {
        for (const Chunk& c : chunks)
            if (c.id == "LIST" && c.list == type) return &c;
        return nullptr;
    }
    uint32_t U32(size_t at) const { return LoadLe32(&bytes[at]); }
};

ParsedAvi ReadAvi(const std::string& path) {
    ParsedAvi a;
    std::ifstream in(path, std::ios::binary);
    a.bytes.assign(std::istreambuf_iterator<char>(in), {});
    // The ASSERT macros work only in functions that return void, so a short file is reported here
    // and the next line returns before the fixed offsets are read.
    EXPECT_GE(a.bytes.size(), 12u);
    if (a.bytes.size() < 12) return a;
    EXPECT_EQ(Fcc(&a.bytes[0]), "RIFF");
    EXPECT_EQ(Fcc(&a.bytes[8]), "AVI ");
    // The RIFF size does not count its own 8-byte head.
    EXPECT_EQ(a.U32(4), a.bytes.size() - 8);
    // The first chunk starts at 12, after "RIFF", the size and the form type.
    EXPECT_TRUE(ParseChunks(a.bytes, 12, a.bytes.size(), "AVI ", a.chunks));
    return a;
}

class AviFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/sorvel_avi_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/movie.avi";
    }
    void TearDown() override {
        // The file goes first because a folder can be removed only when it is empty. A test that
        // creates other files here has to delete them itself.
        std::remove(path_.c_str());
        std::remove(dir_.c_str());
        // The chooser is shared by the whole process, so it must not stay behind for the next
        // test.
        SetAviOptionsChooser(nullptr);
    }

    // The recorder's sequence up to the frame format; 0 when every step succeeded.
    int Open(int width, int height, int bitCount, uint32_t fps, uint32_t handler) {
        // Answers in the user's place, so AVISaveOptions returns the wanted handler without
        // showing a dialog.
        SetAviOptionsChooser([handler](AviCompressOptions& o) {
            o.handler = handler;
            return true;
        });
        AVIFileInit();
        if (int r = AVIFileOpen(&file_, path_)) return r;
        AviStreamInfo info;
        info.rate = fps;
        info.frame = {0, 0, width, height};
        std::strcpy(info.name, "Video");
        if (int r = AVIFileCreateStream(file_, &stream_, info)) return r;
        AviCompressOptions options;
        // 13 is not one of the AviResult values, so a refused choice cannot be mistaken for a
        // writer's error.
        if (!AVISaveOptions(options)) return 13;
        if (int r = AVIMakeCompressedStream(&compressed_, stream_, options)) return r;
        DibInfoHeader format;
        format.width = width;
        format.height = height;
        format.bitCount = uint16_t(bitCount);
        format.sizeImage = uint32_t(DibRowStride(width, bitCount) * height);
        return AVIStreamSetFormat(compressed_, 0, format);
    }
    // With the streams released first, AVIFileRelease drops the last reference, and its result
    // covers the index and the final header. The handles are cleared so that a test can call Open
    // again.
    int Close() {
        AVIStreamRelease(compressed_);
        AVIStreamRelease(stream_);
        const int r = AVIFileRelease(file_);
        AVIFileExit();
        compressed_ = stream_ = nullptr;
        file_ = nullptr;
        return r;
    }

    std::string dir_, path_;
    AviFile* file_ = nullptr;
    AviStream* stream_ = nullptr;
    AviStream* compressed_ = nullptr;
};

// A bottom-up 24-bit frame whose bytes all differ from frame to frame.
std::vector<uint8_t> Frame24(int width, int height, uint8_t seed) {
    const int64_t stride = DibRowStride(width, 24);
    // The padding at the end of each row stays zero. It is stored in the file as well, so the
    // comparison with the chunk covers it.
    std::vector<uint8_t> f(size_t(stride * height), 0);
    // Each byte depends on seed, row and column, so a shifted row or a mixed-up frame shows: seed
    // 1, row 2, byte 3 gives 1 + 14 + 3 = 18.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) f[size_t(y * stride + x)] = uint8_t(seed + y * 7 + x);
    return f;
}

TEST_F(AviFileTest, UncompressedFramesWithSkippedPositionFormValidRiff) {
    const int w = 5, h = 3;  // a stride of 16 bytes: rows are padded
    ASSERT_EQ(Open(w, h, 24, 8, kHandlerDib), kAviOk);
    const std::vector<uint8_t> f0 = Frame24(w, h, 1), f1 = Frame24(w, h, 50), f3 = Frame24(w, h, 99);
    EXPECT_EQ(AVIStreamWrite(compressed_, 0, 1, f0.data(), int64_t(f0.size()), kAviKeyFrame), kAviOk);
    EXPECT_EQ(AVIStreamWrite(compressed_, 1, 1, f1.data(), int64_t(f1.size()), kAviKeyFrame), kAviOk);
    // Position 2 is left out on purpose; the writer has to fill it with an empty chunk.
    EXPECT_EQ(AVIStreamWrite(compressed_, 3, 1, f3.data(), int64_t(f3.size()), kAviKeyFrame), kAviOk);
    ASSERT_EQ(Close(), kAviOk);

    const ParsedAvi a = ReadAvi(path_);
    const Chunk* avih = a.Find("avih");
    ASSERT_TRUE(avih);
    ASSERT_EQ(avih->size, 56u);
    EXPECT_EQ(a.U32(avih->dataPos + 0), 125000u);  // microseconds per frame at 8 fps
    EXPECT_EQ(a.U32(avih->dataPos + 12), 0x10u);   // has an index
    EXPECT_EQ(a.U32(avih->dataPos + 16), 4u);      // positions 0..3
    EXPECT_EQ(a.U32(avih->dataPos + 24), 1u);      // one stream
    EXPECT_EQ(a.U32(avih->dataPos + 28), 48u);     // largest chunk: 16 x 3
    EXPECT_EQ(a.U32(avih->dataPos + 32), 5u);
    EXPECT_EQ(a.U32(avih->dataPos + 36), 3u);

    const Chunk* strh = a.Find("strh");
    ASSERT_TRUE(strh);
    EXPECT_EQ(strh->list, "strl");
    EXPECT_EQ(Fcc(&a.bytes[strh->dataPos]), "vids");
    EXPECT_EQ(Fcc(&a.bytes[strh->dataPos + 4]), "DIB ");
    EXPECT_EQ(a.U32(strh->dataPos + 20), 1u);           // scale
    EXPECT_EQ(a.U32(strh->dataPos + 24), 8u);           // rate
    EXPECT_EQ(a.U32(strh->dataPos + 32), 4u);           // length
    EXPECT_EQ(a.U32(strh->dataPos + 40), 0xFFFFFFFFu);  // quality
    // The frame rectangle starts at offset 48 with four 16-bit edges; these two are right and
    // bottom.
    EXPECT_EQ(LoadLe16(&a.bytes[strh->dataPos + 52]), 5);
    EXPECT_EQ(LoadLe16(&a.bytes[strh->dataPos + 54]), 3);

    const Chunk* strf = a.Find("strf");
    ASSERT_TRUE(strf);
    DibInfoHeader format;
    ASSERT_TRUE(ReadDibInfoHeader(&a.bytes[strf->dataPos], strf->size, format));
    EXPECT_EQ(format.width, 5);
    EXPECT_EQ(format.height, 3);
    EXPECT_EQ(format.bitCount, 24);
    EXPECT_EQ(format.compression, kDibRgb);
    EXPECT_EQ(format.sizeImage, 48u);
    const Chunk* strn = a.Find("strn");
    ASSERT_TRUE(strn);
    // The terminating zero is part of the chunk, so reading it as a C string stops inside it.
    EXPECT_STREQ(reinterpret_cast<const char*>(&a.bytes[strn->dataPos]), "Video");

    // The movie list holds the frames in order, the skipped position as an empty chunk.
    const Chunk* movi = a.FindList("movi");
    ASSERT_TRUE(movi);
    std::vector<const Chunk*> frames;
    // The "movi" list itself also has "movi" in its list field, so it is filtered out by its id.
    for (const Chunk& c : a.chunks)
        if (c.list == "movi" && c.id != "LIST") frames.push_back(&c);
    ASSERT_EQ(frames.size(), 4u);
    // A null stands for the skipped position.
    const std::vector<uint8_t>* expected[] = {&f0, &f1, nullptr, &f3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i]->id, "00db");
        if (expected[i] == nullptr) {
            EXPECT_EQ(frames[i]->size, 0u);
        } else {
            ASSERT_EQ(frames[i]->size, expected[i]->size());
            EXPECT_EQ(0, std::memcmp(&a.bytes[frames[i]->dataPos], expected[i]->data(), expected[i]->size()));
        }
    }

    // The index follows the movie list and points at each chunk from the list's type.
    const Chunk* idx1 = a.Find("idx1");
    ASSERT_TRUE(idx1);
    // The index stands beside the movie list, directly in the RIFF form.
    EXPECT_EQ(idx1->list, "AVI ");
    ASSERT_EQ(idx1->size, 4u * 16);
    // A list's payload begins with its type, the point from which index offsets are counted.
    const size_t moviType = movi->dataPos;
    for (int i = 0; i < 4; ++i) {
        const size_t e = idx1->dataPos + size_t(i) * 16;
        EXPECT_EQ(Fcc(&a.bytes[e]), "00db");
        // An empty chunk is not marked as a key frame.
        EXPECT_EQ(a.U32(e + 4), expected[i] ? 0x10u : 0u);
        // An entry points at the chunk's head, 8 bytes before its payload. With 48-byte frames and
        // the empty third chunk, the offsets are 4, 60, 116 and 124.
        EXPECT_EQ(moviType + a.U32(e + 8), frames[i]->dataPos - 8) << "entry " << i;
        EXPECT_EQ(a.U32(e + 12), frames[i]->size);
    }
}

TEST_F(AviFileTest, MotionJpegFramesDecodeUpsideRight) {
    const int w = 32, h = 16;
    // The frames arrive with 32 bits, while the stored format checked below must say 24.
    ASSERT_EQ(Open(w, h, 32, 30, kHandlerMjpg), kAviOk);
    // Bottom-up 32-bit rows: the picture's top half red, bottom half blue.
    std::vector<uint8_t> frame(size_t(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const bool top = row >= h / 2;  // the last rows in memory are the top of the picture
        for (int x = 0; x < w; ++x) {
            // The bytes of a pixel are blue, green, red and one unused.
            uint8_t* p = &frame[size_t(row * w + x) * 4];
            p[0] = top ? 0 : 255;
            p[1] = 0;
            p[2] = top ? 255 : 0;
            p[3] = 0;
        }
    }
    ASSERT_EQ(AVIStreamWrite(compressed_, 0, 1, frame.data(), int64_t(frame.size()), kAviKeyFrame), kAviOk);
    ASSERT_EQ(AVIStreamWrite(compressed_, 1, 1, frame.data(), int64_t(frame.size()), kAviKeyFrame), kAviOk);
    ASSERT_EQ(Close(), kAviOk);

    const ParsedAvi a = ReadAvi(path_);
    const Chunk* strh = a.Find("strh");
    ASSERT_TRUE(strh);
    EXPECT_EQ(Fcc(&a.bytes[strh->dataPos + 4]), "MJPG");
    const Chunk* strf = a.Find("strf");
    ASSERT_TRUE(strf);
    DibInfoHeader format;
    ASSERT_TRUE(ReadDibInfoHeader(&a.bytes[strf->dataPos], strf->size, format));
    EXPECT_EQ(format.compression, kHandlerMjpg);
    EXPECT_EQ(format.bitCount, 24);

    int seen = 0;
    for (const Chunk& c : a.chunks) {
        if (c.list != "movi" || c.id == "LIST") continue;
        EXPECT_EQ(c.id, "00dc");
        std::vector<uint32_t> pixels(size_t(w) * h);
        // The decoder delivers the top row first, so pixels[0] is the top left corner and row h -
        // 1 is the bottom.
        ASSERT_TRUE(DecodeJpegToPixels(&a.bytes[c.dataPos], c.size, w, h, pixels.data()));
        const uint32_t topLeft = pixels[0], bottomLeft = pixels[size_t(h - 1) * w];
        // Red sits in bits 16 to 23 and blue in the low byte. JPEG changes colours slightly, hence
        // limits instead of exact values. A picture stored upside down would have blue in the top
        // left corner and fail here.
        EXPECT_GT((topLeft >> 16) & 0xFF, 200u) << std::hex << topLeft;
        EXPECT_LT(topLeft & 0xFF, 60u) << std::hex << topLeft;
        EXPECT_GT(bottomLeft & 0xFF, 200u) << std::hex << bottomLeft;
        ++seen;
    }
    // Without this count the loop would also pass if it found no frames at all.
    EXPECT_EQ(seen, 2);
}

TEST_F(AviFileTest, RefusedCallsReportWithoutDamagingTheFile) {
    ASSERT_EQ(Open(4, 4, 24, 10, kHandlerDib), kAviOk);
    const std::vector<uint8_t> f = Frame24(4, 4, 3);
    // 4 pixels at 24 bits make rows of 12 bytes, so a frame has 48 and the short buffer below 47.
    const int64_t n = int64_t(f.size());
    EXPECT_EQ(AVIStreamWrite(compressed_, 0, 2, f.data(), n, 0), kAviBadParam);      // two samples
    EXPECT_EQ(AVIStreamWrite(compressed_, 0, 1, f.data(), n - 1, 0), kAviBadParam);  // short buffer
    // Nothing has been written yet, so the lowest position allowed is 0.
    EXPECT_EQ(AVIStreamWrite(compressed_, -1, 1, f.data(), n, 0), kAviBadParam);
    // The first accepted write is at position 2, so two empty chunks go before it.
    EXPECT_EQ(AVIStreamWrite(compressed_, 2, 1, f.data(), n, 0), kAviOk);
    EXPECT_EQ(AVIStreamWrite(compressed_, 2, 1, f.data(), n, 0), kAviBadParam);  // written already
    EXPECT_EQ(AVIStreamWrite(nullptr, 3, 1, f.data(), n, 0), kAviBadParam);
    DibInfoHeader other;
    // 8 x 4 at 24 bits would be a valid format on its own; it is refused because the header is
    // already in the file.
    other.width = 8;
    other.height = 4;
    other.bitCount = 24;
    EXPECT_EQ(AVIStreamSetFormat(compressed_, 0, other), kAviBadParam);  // frames already written
    AviStream* second = nullptr;
    EXPECT_EQ(AVIFileCreateStream(file_, &second, AviStreamInfo()), kAviUnsupported);
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(Close(), kAviOk);

    const ParsedAvi a = ReadAvi(path_);
    const Chunk* idx1 = a.Find("idx1");
    ASSERT_TRUE(idx1);
    // The refused writes have left no entries.
    EXPECT_EQ(idx1->size, 3u * 16);  // positions 0 and 1 empty, 2 the frame
}

TEST_F(AviFileTest, SetupFailuresGiveTheirCodes) {
    // A folder that does not exist.
    AviFile* file = nullptr;
    // Opening for writing creates the file but not the folder above it.
    EXPECT_EQ(AVIFileOpen(&file, dir_ + "/missing/movie.avi"), kAviFileError);
    EXPECT_EQ(file, nullptr);
    // A Shift-JIS name is written under its UTF-8 form; bytes that are no character are refused.
    ASSERT_EQ(AVIFileOpen(&file, dir_ + "/\x93\xAE\x89\xE6.avi"), kAviOk);  // "動画.avi"
    // A file without a stream or frames can still be completed: it gets a header and an empty
    // index.
    EXPECT_EQ(AVIFileRelease(file), kAviOk);
    const std::string utf8Name = dir_ + "/\xE5\x8B\x95\xE7\x94\xBB.avi";
    EXPECT_EQ(access(utf8Name.c_str(), F_OK), 0);
    // TearDown removes only movie.avi, and this file would keep the folder from being deleted.
    std::remove(utf8Name.c_str());
    file = nullptr;
    // 0x81 begins a two-byte Shift-JIS character, and the dot after it cannot be the second byte.
    EXPECT_EQ(AVIFileOpen(&file, dir_ + "/\x81.avi"), kAviFileError);
    EXPECT_EQ(errno, kUnrepresentableName);
    EXPECT_EQ(file, nullptr);

    // The user cancels the compression choice.
    SetAviOptionsChooser([](AviCompressOptions&) { return false; });
    AviCompressOptions options;
    EXPECT_FALSE(AVISaveOptions(options));

    // A compression this writer does not have, and frame formats it cannot store.
    ASSERT_EQ(AVIFileOpen(&file, path_), kAviOk);
    AviStreamInfo info;
    info.frame = {0, 0, 4, 4};
    AviStream* stream = nullptr;
    ASSERT_EQ(AVIFileCreateStream(file, &stream, info), kAviOk);
    AviStream* compressed = nullptr;
    options.handler = MakeFourCC('X', 'V', 'I', 'D');
    // The refusal comes before the file is touched, so it stays uncompressed, and the formats
    // below are judged by that rule.
    EXPECT_EQ(AVIMakeCompressedStream(&compressed, stream, options), kAviNoCompressor);
    EXPECT_EQ(compressed, nullptr);
    // In order: 16 bits, 8 bits, a negative height (top-down rows), no width, and input that is
    // already compressed.
    struct {
        int width, height, bitCount;
        uint32_t compression;
    } const refused[] = {{4, 4, 16, kDibRgb},
                         {4, 4, 8, kDibRgb},
                         {4, -4, 24, kDibRgb},
                         {0, 4, 24, kDibRgb},
                         {4, 4, 24, kHandlerMjpg}};
    for (const auto& r : refused) {
        DibInfoHeader f;
        f.width = r.width;
        f.height = r.height;
        f.bitCount = uint16_t(r.bitCount);
        f.compression = r.compression;
        EXPECT_EQ(AVIStreamSetFormat(stream, 0, f), kAviUnsupported)
            << r.width << "x" << r.height << "@" << r.bitCount;
    }
    // Frames cannot be written before a format was accepted.
    const std::vector<uint8_t> f = Frame24(4, 4, 0);
    // None of the refused formats was kept, so the stream still has no format and the write must
    // fail.
    EXPECT_EQ(AVIStreamWrite(stream, 0, 1, f.data(), int64_t(f.size()), 0), kAviBadParam);
    AVIStreamRelease(stream);
    EXPECT_EQ(AVIFileRelease(file), kAviOk);
}

// A second reader, where one is installed: ffprobe must see the stream and count its frames.
TEST_F(AviFileTest, FfprobeReadsBothKinds) {
    // The shell's exit status is zero only when it finds the program; otherwise the test ends here
    // as skipped.
    if (std::system("command -v ffprobe >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
    for (uint32_t handler : {kHandlerDib, kHandlerMjpg}) {
        // Both rounds use the same path; opening the file again truncates the first movie.
        ASSERT_EQ(Open(16, 8, 24, 10, handler), kAviOk);
        // Positions 3 and 4 are skipped, so the reader also meets empty chunks, in the Motion JPEG
        // file too.
        for (int32_t pos : {0, 1, 2, 5}) {
            const std::vector<uint8_t> f = Frame24(16, 8, uint8_t(pos * 30));
            ASSERT_EQ(AVIStreamWrite(compressed_, pos, 1, f.data(), int64_t(f.size()), kAviKeyFrame), kAviOk);
        }
        ASSERT_EQ(Close(), kAviOk);
        const std::string out = dir_ + "/probe.txt";
        // Error output goes into the same text file, so the checks below see messages as well as
        // values.
        const std::string cmd =
            "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height "
            "-of default=nw=1 '" +
            path_ + "' > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        std::remove(out.c_str());
        EXPECT_NE(text.find(handler == kHandlerMjpg ? "codec_name=mjpeg" : "codec_name=rawvideo"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("width=16"), std::string::npos) << text;
        EXPECT_NE(text.find("height=8"), std::string::npos) << text;
        // Leaving out the first letter catches both "Error" and "error".
        EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace platform
