#include "formats/images/jpeg_file.h"

// jpeglib.h needs the stdio types declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "image/image32.h"
#include "image/jpeg_encode.h"
#include "image/picture_limits.h"
#include "platform/fs_file.h"
#include "platform/memory_advice.h"
#include "platform/fs_save_file.h"

namespace tavu {

namespace {

struct TJpegError {
    jpeg_error_mgr base;
    std::jmp_buf exit;
    bool cutShort = false;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    SetPictureFailure(std::string("JPEG: ") + text);
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->exit, 1);
}

// Warnings are let pass (many cameras leave stray bytes), except the end of the data before the
// last row, which libjpeg would paint grey.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<TJpegError*>(cinfo->err)->cutShort = true;
}

bool Fail(const std::string& why) {
    SetPictureFailure("JPEG: " + why);
    return false;
}

// Ink to light: the stored values of Adobe files are inverted (255 - ink).
void CmykRow(const uint8_t* src, int32_t w, bool inverted, uint32_t* out) {
    for (int32_t x = 0; x < w; ++x, src += 4) {
        const uint32_t c = inverted ? src[0] : 255u - src[0], m = inverted ? src[1] : 255u - src[1];
        const uint32_t y = inverted ? src[2] : 255u - src[2], k = inverted ? src[3] : 255u - src[3];
        out[x] = 0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
    }
}

// Kept free of objects with destructors, since libjpeg leaves it through longjmp. showMemory: a
// picture that cannot be allocated also shows the memory message.
// From the file when one is given (size is then its length), else from the bytes.
bool Decode(const uint8_t* data, size_t size, std::FILE* file, CImage32* image, std::vector<uint8_t>* cmyk,
            bool showMemory) {
    jpeg_decompress_struct cinfo;
    TJpegError err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    if (setjmp(err.exit)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    if (file) jpeg_stdio_src(&cinfo, file);
    else jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!IsPictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return Fail("the picture's size is outside 1 to 32760 pixels");
    }
    // Every block costs a Huffman-coded file at least one bit: a header claiming more blocks than
    // the data could hold is refused before the picture is allocated.
    if (!cinfo.arith_code) {
        const int64_t blocks = (int64_t(cinfo.image_width) + 7) / 8 * ((int64_t(cinfo.image_height) + 7) / 8);
        const int64_t samplingArea = int64_t(cinfo.max_h_samp_factor) * cinfo.max_v_samp_factor;
        if (blocks > int64_t(size) * 8 * std::max<int64_t>(samplingArea, 1)) {
            jpeg_destroy_decompress(&cinfo);
            return Fail("the image data is cut short");
        }
    }
    const bool ink = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const int32_t w = int32_t(cinfo.output_width), h = int32_t(cinfo.output_height);
    if (!image->Resize(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        if (showMemory) ShowNotEnoughMemory(w, h);
        return Fail("Not enough memory");
    }
    // The decoder fills the whole picture at once: it is mapped in large pages where the system can.
    platform::AdviseLargeBlock(image->pixels, size_t(image->BlockBytes()));
    if (ink) cmyk->resize(size_t(w) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* out = image->GetPixelPtr(0, int32_t(cinfo.output_scanline));
        JSAMPROW row = ink ? cmyk->data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (ink) CmykRow(cmyk->data(), w, cinfo.saw_Adobe_marker, out);
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height;
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!complete || err.cutShort) return Fail("the image data is damaged or cut short");
    return true;
}

bool DecodeBytes(CImage32& image, const uint8_t* data, size_t size, bool showMemory) {
    if (!data || size == 0) return Fail("the data is empty");
    std::vector<uint8_t> cmyk;
    return Decode(data, size, nullptr, &image, &cmyk, showMemory);
}

}  // namespace

bool LoadJpegFile(CImage32& image, const std::string& path) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) return Fail("the file cannot be read");
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    std::vector<uint8_t> cmyk;
    const bool ok = size > 0 ? Decode(nullptr, size_t(size), file, &image, &cmyk, true) : Fail("the file is empty");
    std::fclose(file);
    return ok;
}

bool DecodeJpegFromMemory(CImage32& image, const uint8_t* data, int32_t size) {
    return size > 0 && DecodeBytes(image, data, size_t(size), false);
}

bool DecodePsdJpegThumbnail(CImage32& image, const uint8_t* data, int32_t size) {
    return DecodeJpegFromMemory(image, data, size);
}

bool EncodeJpegToMemory(const CImage32& image, uint8_t quality, uint8_t** data, int32_t* size) {
    if (image.SaveJpegToMemory(quality, data, size)) return true;
    return Fail("the picture cannot be encoded");
}

bool SaveJpegFile(const CImage32* image, const std::string& path, uint8_t quality) {
    if (!image) return false;
    if (!IsJpegEncodable(*image)) return Fail("the picture cannot be encoded");
    platform::SaveFile file;
    if (!BeginPictureFile(file, path)) return false;
    // Straight into the temporary file, which replaces the target once complete.
    std::string why;
    if (!EncodeJpegToStream(*image, quality, file.Stream(), &why)) {
        file.Discard();
        return Fail(why);
    }
    return EndPictureFile(file);
}

}  // namespace tavu
