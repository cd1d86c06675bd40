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

// A paste that weighs what it makes of the picture (its gate) leaves the readers to weigh only their
// own buffers; without one the picture becomes a new document, which they weigh with it.
EPictureUse PasteUse(const TClipboardPictureGate& gate) {
    return gate ? EPictureUse::kPastedIntoDocument : EPictureUse::kClipboard;
}

// The gate, when there is one, passes the picture.
bool Passes(const TClipboardPictureGate& gate, int64_t width, int64_t height, int32_t depth, size_t readBytes) {
    return !gate || gate(int32_t(width), int32_t(height), depth, int64_t(readBytes));
}

// The bit counts of the bitmaps a layer can be made of.
bool IsLayerDepth(int32_t count) {
    return count == 1 || count == 8 || count == 16 || count == 24 || count == 32;
}

// The bitmap into the image of its depth, weighed first.
bool ReadDib(const CDIB& dib, size_t readBytes, CImage32* image32, CImage8* image8, CImage1* image1,
             int32_t* depth, const TClipboardPictureGate& gate) {
    if (!dib.IsValid() || !IsLayerDepth(dib.bitCount)) return false;
    const int32_t count = dib.bitCount;
    const int bits = count == 1 ? 1 : count == 8 ? 8 : 32;
    if (!Passes(gate, dib.width, dib.height, bits, readBytes)) return false;
    if (!AllowPictureHold({dib.width, dib.height, bits, false, 0})) return false;
    // A picture too large for the memory left is told as such, with its size.
    const CPictureSizeNote note(dib.width, dib.height);
    *depth = bits;
    if (bits == 1 && image1) {
        if (!image1->Resize(dib.width, dib.height)) throw std::bad_alloc();
        dib.ToImage1(*image1);
    } else if (bits == 8 && image8) {
        if (!image8->Resize(dib.width, dib.height)) throw std::bad_alloc();
        dib.ToImage8(*image8);
    } else if (bits == 32 && image32) {
        if (!image32->Resize(dib.width, dib.height)) throw std::bad_alloc();
        dib.ToImage32(*image32);
        if (count == 24) image32->PixelOp(1, 0xff000000);
    }
    return true;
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

bool ReadPng(const std::vector<uint8_t>& bytes, CImage32* image32, int32_t* depth,
             const TClipboardPictureGate& gate) {
    if (!image32) return false;
    // The file reader over the bytes: the stream reads them where they lie.
    std::FILE* stream = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (!stream) {
        SetPictureFailure("PNG: the file cannot be read");
        return false;
    }
    CPngDecoder decoder;
    if (!decoder.OpenStream(stream) || !Passes(gate, decoder.width, decoder.height, 32, bytes.size())) return false;
    *depth = 32;
    return Answer(ReadPngRows32(decoder, image32, nullptr), decoder.width, decoder.height);
}

bool ReadJpeg(const std::vector<uint8_t>& bytes, CImage32* image32, int32_t* depth,
              const TClipboardPictureGate& gate) {
    if (!image32) return false;
    int64_t w = 0, h = 0;
    bool refused = false;
    const bool read = DecodeJpegFromMemory(*image32, bytes.data(), bytes.size(), [&](int32_t width, int32_t height) {
        w = width;
        h = height;
        refused = !Passes(gate, width, height, 32, bytes.size());
        return !refused;
    });
    if (refused) return false;
    *depth = 32;
    return Answer(read, w, h);
}

bool ReadTiff(const std::vector<uint8_t>& bytes, CImage32* image32, CImage8* image8, CImage1* image1,
              int32_t* depth, const TClipboardPictureGate& gate) {
    int32_t w = 0, h = 0, bits = 0, dpi = 0;
    if (!ReadTiffHeaderData(bytes.data(), bytes.size(), &w, &h, &bits)) return false;
    if (!Passes(gate, w, h, bits == 24 ? 32 : bits, bytes.size())) return false;
    // Only the image of the file's depth: given another beside it, the reader would turn the picture
    // into that one's pixels.
    if (!ReadTiffImageData(bytes.data(), bytes.size(), bits == 24 ? image32 : nullptr, bits == 8 ? image8 : nullptr,
                           bits == 1 ? image1 : nullptr, &dpi, &bits, nullptr))
        return Answer(false, w, h);
    *depth = bits == 24 ? 32 : bits;
    return true;
}

bool ReadBmp(const std::vector<uint8_t>& bytes, CImage32* image32, CImage8* image8, CImage1* image1,
             int32_t* depth, const TClipboardPictureGate& gate) {
    CBmpFile bmp;
    if (!bmp.Parse(bytes.data(), bytes.size())) {
        SetPictureFailure("BMP: " + bmp.Failure());
        return false;
    }
    if (!IsLayerDepth(bmp.Dib().bitCount)) {
        SetPictureFailure("BMP: the bitmap's bits per pixel are not supported");
        return false;
    }
    return ReadDib(bmp.Dib(), bytes.size(), image32, image8, image1, depth, gate);
}

}  // namespace

bool ReadClipboardDib(const uint8_t* block, size_t size, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth, const TClipboardPictureGate& gate) {
    // The size the bitmap declares is held to what a paste may be before anything is made.
    CPictureUseScope use(PasteUse(gate));
    const CDIB dib(block, size);
    return ReadDib(dib, size, image32, image8, image1, depth, gate);
}

bool IsClipboardPictureFileOffered() {
    std::string type;
    EPictureFile file;
    return FindOffered(&type, &file);
}

bool ReadClipboardPictureFile(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth,
                              const TClipboardPictureGate& gate) {
    std::string type;
    EPictureFile file;
    std::vector<uint8_t> bytes;
    if (!FindOffered(&type, &file) || !platform::GetClipboardFileData(type, bytes) || bytes.empty()) return false;
    CPictureUseScope use(PasteUse(gate));
    bool read = false;
    switch (file) {
        case EPictureFile::kPng:
            read = ReadPng(bytes, image32, depth, gate);
            break;
        case EPictureFile::kJpeg:
            read = ReadJpeg(bytes, image32, depth, gate);
            break;
        case EPictureFile::kTiff:
            read = ReadTiff(bytes, image32, image8, image1, depth, gate);
            break;
        case EPictureFile::kBmp:
            read = ReadBmp(bytes, image32, image8, image1, depth, gate);
            break;
    }
    // The reason stays as the reader gave it, for the paste to tell as File > Open tells it.
    return PictureReadAnswer(read);
}

}  // namespace tavu
