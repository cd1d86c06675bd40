#include "formats/images/clipboard_picture.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "formats/images/jpeg_file.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/png_file.h"
#include "formats/images/tiff_file.h"
#include "image/picture_limits.h"
#include "image/picture_size_note.h"
#include "platform/clipboard.h"
#include "support/bmp_file.h"
#include "support/dib.h"

namespace tavu {

namespace {

// The kinds of file the program reads from the clipboard, by the types other programs offer them
// under, in the order they are preferred: lossless with transparency first, lossy last.
enum class EPictureFile { kPng, kBmp, kTiff, kJpeg };

struct TPictureType {
    const char* type;
    EPictureFile file;
};

constexpr TPictureType kPictureTypes[] = {
    {"image/png", EPictureFile::kPng},    {"image/bmp", EPictureFile::kBmp},   {"image/x-bmp", EPictureFile::kBmp},
    {"image/x-ms-bmp", EPictureFile::kBmp}, {"image/tiff", EPictureFile::kTiff}, {"image/jpeg", EPictureFile::kJpeg},
    {"image/jpg", EPictureFile::kJpeg},
};

// Types compare without case: "image/x-MS-bmp" is offered as often as "image/x-ms-bmp".
bool SameType(const std::string& offered, const char* type) {
    size_t i = 0;
    for (; type[i] != 0; ++i) {
        if (i >= offered.size()) return false;
        char c = offered[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != type[i]) return false;
    }
    return i == offered.size();
}

// The first type offered that the program reads; false when none is.
bool FindOffered(std::string* offered, EPictureFile* file) {
    const std::vector<std::string> types = platform::GetClipboardFileTypes();
    for (const TPictureType& known : kPictureTypes)
        for (const std::string& type : types)
            if (SameType(type, known.type)) {
                *offered = type;
                *file = known.file;
                return true;
            }
    return false;
}

// The bitmap into the image of its depth, weighed first.
bool ReadDib(const CDIB& dib, CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth) {
    if (!dib.IsValid()) return false;
    const int bits = dib.bitCount == 1 ? 1 : dib.bitCount == 8 ? 8 : 32;
    if (!AllowPictureHold({dib.width, dib.height, bits, false, 0})) return false;
    // A picture too large for the memory left is told as such, with its size.
    const CPictureSizeNote note(dib.width, dib.height);
    switch (dib.bitCount) {
        case 1:
            if (image1) {
                if (!image1->Resize(dib.width, dib.height)) throw std::bad_alloc();
                dib.ToImage1(*image1);
            }
            *depth = 1;
            return true;
        case 8:
            if (image8) {
                if (!image8->Resize(dib.width, dib.height)) throw std::bad_alloc();
                dib.ToImage8(*image8);
            }
            *depth = 8;
            return true;
        case 16:
        case 24:
        case 32:
            if (image32) {
                if (!image32->Resize(dib.width, dib.height)) throw std::bad_alloc();
                dib.ToImage32(*image32);
                if (dib.bitCount == 24) image32->PixelOp(1, 0xff000000);
            }
            *depth = 32;
            return true;
        default:
            return false;
    }
}

// A reader that could not allocate a picture of w x h notes plain "Not enough memory": the paste
// then fails as memory that ran out, with the picture's size, as a bitmap does. Any other reason is
// left noted.
bool Answer(bool read, int64_t w, int64_t h) {
    if (read) return true;
    const std::string why = TakePictureFailure();
    if (why == "Not enough memory" && w > 0 && h > 0) {
        const CPictureSizeNote note(w, h);
        throw std::bad_alloc();
    }
    SetPictureFailure(why);
    return false;
}

bool ReadPng(const std::vector<uint8_t>& bytes, CImage32* image32, int32_t* depth) {
    if (!image32) return false;
    // The file reader over the bytes: the stream reads them where they lie.
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (!stream) return false;
    CPngDecoder decoder;
    if (!decoder.OpenStream(stream)) return false;
    *depth = 32;
    return Answer(ReadPngRows32(decoder, image32, nullptr), decoder.width, decoder.height);
}

bool ReadJpeg(const std::vector<uint8_t>& bytes, CImage32* image32, int32_t* depth) {
    if (!image32) return false;
    int64_t w = 0, h = 0;
    const bool read = DecodeJpegFromMemory(*image32, bytes.data(), bytes.size(), [&](int32_t width, int32_t height) {
        w = width;
        h = height;
        return true;
    });
    *depth = 32;
    return Answer(read, w, h);
}

bool ReadTiff(const std::vector<uint8_t>& bytes, CImage32* image32, CImage8* image8, CImage1* image1,
              int32_t* depth) {
    int32_t dpi = 0, bits = 0;
    if (!ReadTiffImageData(bytes.data(), bytes.size(), image32, image8, image1, &dpi, &bits, nullptr))
        return Answer(false, 0, 0);
    *depth = bits == 24 ? 32 : bits;
    return true;
}

}  // namespace

bool ReadClipboardDib(const uint8_t* block, size_t size, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth) {
    // The size the bitmap declares is held to what a paste may be before anything is made.
    CPictureUseScope use(EPictureUse::kClipboard);
    const CDIB dib(block, size);
    return ReadDib(dib, image32, image8, image1, depth);
}

bool IsClipboardPictureFileOffered() {
    std::string type;
    EPictureFile file;
    return FindOffered(&type, &file);
}

bool ReadClipboardPictureFile(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth) {
    std::string type;
    EPictureFile file;
    std::vector<uint8_t> bytes;
    if (!FindOffered(&type, &file) || !platform::GetClipboardFileData(type, bytes) || bytes.empty()) return false;
    CPictureUseScope use(EPictureUse::kClipboard);
    bool read = false;
    switch (file) {
        case EPictureFile::kPng:
            read = ReadPng(bytes, image32, depth);
            break;
        case EPictureFile::kJpeg:
            read = ReadJpeg(bytes, image32, depth);
            break;
        case EPictureFile::kTiff:
            read = ReadTiff(bytes, image32, image8, image1, depth);
            break;
        case EPictureFile::kBmp: {
            CBmpFile bmp;
            read = bmp.Parse(bytes.data(), bytes.size()) && ReadDib(bmp.Dib(), image32, image8, image1, depth);
            break;
        }
    }
    // A paste tells of the memory a picture needs; any other picture it cannot read it refuses as it
    // refuses a bitmap it cannot read.
    const std::string why = TakePictureFailure();
    if (!read && IsNotEnoughMemoryText(why)) SetPictureFailure(why);
    return read;
}

}  // namespace tavu
