#include "formats/images/picture_decode.h"

// jpeglib.h needs the stdio types declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace tavu {

namespace {

// The picture's declared size against its use and the budget; the budget is charged when it fits.
bool SizeAllowed(int64_t w, int64_t h, EPictureUse use, CPictureBudget* budget) {
    const TPictureSizeLimit limit = PictureSizeLimit(use);
    if (w < 1 || h < 1 || w > limit.side || h > limit.side || w * h > limit.pixels) return false;
    CPictureBudget own;
    return (budget ? budget : &own)->Take(w * h);
}

bool DecodePng(const uint8_t* data, size_t size, EPictureUse use, CPictureBudget* budget, CImage32* image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    if (!SizeAllowed(png.width, png.height, use, budget)) {
        png_image_free(&png);
        return false;
    }
    // B, G, R, A in memory: the 0xAARRGGBB word.
    png.format = PNG_FORMAT_BGRA;
    if (!image->Resize(int32_t(png.width), int32_t(png.height))) {
        png_image_free(&png);
        return false;
    }
    if (!png_image_finish_read(&png, nullptr, image->pixels, image->stride, nullptr)) {
        png_image_free(&png);
        image->Resize(0, 0);
        return false;
    }
    return true;
}

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf exit;
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->exit, 1); }
void OnJpegMessage(j_common_ptr) {}

// Free of objects with destructors, since libjpeg leaves it through longjmp.
bool DecodeJpeg(const uint8_t* data, size_t size, EPictureUse use, CPictureBudget* budget, CImage32* image) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnJpegError;
    err.base.output_message = OnJpegMessage;
    if (setjmp(err.exit)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, use, budget)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (!image->Resize(int32_t(cinfo.output_width), int32_t(cinfo.output_height))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    uint8_t* base = reinterpret_cast<uint8_t*>(image->pixels);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = base + image->RowOffset(int32_t(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

TPictureSizeLimit PictureSizeLimit(EPictureUse use) {
    switch (use) {
        case EPictureUse::kBrushTip:
            // Eight times the largest brush: finer tips are only reduced again.
            return {4096, int64_t(4096) * 4096};
        case EPictureUse::kPattern:
            return {8192, int64_t(1) << 25};
        case EPictureUse::kObjectImage:
        default:
            // A page scanned at 600 dpi fits.
            return {kMaxPictureSide, int64_t(1) << 27};
    }
}

bool CPictureBudget::Take(int64_t pixels) {
    if (pixels < 0 || pixels > left_) return false;
    left_ -= pixels;
    return true;
}

bool DecodePictureBytes(const uint8_t* data, size_t size, const std::string& ext, EPictureUse use,
                        CPictureBudget* budget, CImage32* image) {
    if (!data || size == 0) return false;
    std::string lower = ext;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    bool ok = false;
    if (lower == "png") ok = DecodePng(data, size, use, budget, image);
    else if (lower == "jpg" || lower == "jpeg") ok = DecodeJpeg(data, size, use, budget, image);
    if (!ok) image->Resize(0, 0);
    return ok;
}

}  // namespace tavu
