/*
 * Encodes a 32-bit image as PNG through libpng, into a byte vector or into a file. Both ways share
 * one encoder and differ in the write callback and in the pointer handed to it, which libpng gives
 * back through png_get_io_ptr. The public functions check the image and own the row buffer, then
 * the encoder converts and writes a row at a time. A libpng error jumps back into the encoder,
 * which frees the libpng structures and returns false; a file is committed after a complete
 * encode.
 */
#include "formats/native/png_write.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/fs_save_file.h"

namespace tavu {

namespace {

void AppendData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng requires that an error handler does not return. The jump lands at the setjmp in Encode.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Into the file as libpng makes it: a file written never passes through memory whole.
void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
    // A short write is raised as a libpng error, so a full disk ends in the same cleanup as an
    // encoding error.
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) png_error(png, "write");
}

void OnWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors, since libpng leaves it through longjmp.
bool Encode(const CImage32& image, bool withAlpha, png_rw_ptr write, void* out, uint8_t* row,
            TProgressCallback progress) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // The jump point must be set before the calls below that can fail. png and info are not
    // changed between here and a jump, so their values are still defined when the cleanup uses
    // them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, write, NoFlush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 bits;
    bits.red = bits.green = bits.blue = 8;
    bits.alpha = withAlpha ? 8 : 0;
    bits.gray = 0;
    png_set_sBIT(png, info, &bits);
    png_write_info(png, info);
    const int channels = withAlpha ? 4 : 3;
    for (int32_t y = 0; y < image.height; ++y) {
        // RowOffset counts bytes and pixels points to 32-bit values, hence the division by four.
        const uint32_t* src = image.pixels + image.RowOffset(y) / 4;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t p = src[x];
            uint8_t* d = row + size_t(x) * channels;
            // A pixel is 0xAARRGGBB: 0xff112233 gives the bytes 11 22 33, then ff when alpha is
            // kept.
            d[0] = uint8_t(p >> 16);
            d[1] = uint8_t(p >> 8);
            d[2] = uint8_t(p);
            if (withAlpha) d[3] = uint8_t(p >> 24);
        }
        png_write_row(png, row);
        if (!ReportProgressRatio(progress, y, image.height)) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WriteFile(const std::string& path, const CImage32& image, bool withAlpha, TProgressCallback progress) {
    if (!image.pixels || image.width < 1 || image.height < 1) return false;
    // Four bytes per pixel are enough for both layouts; RGB uses three of them. The buffer lives
    // here because a jump inside Encode would skip its destructor.
    std::vector<uint8_t> row(size_t(image.width) * 4);
    platform::SaveFile file;
    if (!file.Open(path)) return false;
    if (!Encode(image, withAlpha, WriteToFile, file.Stream(), row.data(), progress)) return false;
    return file.Commit();
}

}  // namespace

bool EncodePng(const CImage32& image, bool withAlpha, std::vector<uint8_t>* bytes, TProgressCallback progress) {
    bytes->clear();
    if (!image.pixels || image.width < 1 || image.height < 1) return false;
    std::vector<uint8_t> row(size_t(image.width) * 4);
    if (!Encode(image, withAlpha, AppendData, bytes, row.data(), progress)) {
        // Part of the PNG may already have been appended before the failure.
        bytes->clear();
        return false;
    }
    return true;
}

bool WritePngRgba(const std::string& path, const CImage32& image, TProgressCallback progress) {
    return WriteFile(path, image, true, progress);
}

bool SavePng24(const std::string& path, const CImage32& image, TProgressCallback progress) {
    return WriteFile(path, image, false, progress);
}

}  // namespace tavu
