// jpeglib.h needs the stdio types declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <jpeglib.h>

#include "image/image32.h"

namespace tavu {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf exit;
};

// libjpeg must not end the process: an error leaves the encoder through the jump.
[[noreturn]] void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->exit, 1);
}

void OnMessage(j_common_ptr) {}

// The encoding itself, kept apart so that no object with a destructor lives across the jump.
bool Encode(const CImage32& image, int quality, unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    if (setjmp(err.exit)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    // 0xAARRGGBB words lie in memory as B, G, R, A: the fourth byte is ignored.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(image.pixels);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(base + image.RowOffset(int32_t(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

// Three colour components, sequential (baseline) coding, the most accurate DCT; red, green and blue
// are taken as stored. On any failure (an image without pixels or too large for JPEG, no memory) the
// answer is false and *block and *size keep what the caller put there.
bool CImage32::SaveJpegToMemory(uint8_t quality, uint8_t** block, int32_t* size) const {
    const CImage32& image = *this;
    if (!image.pixels || image.width < 1 || image.height < 1) return false;
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    const int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    const bool ok = Encode(image, q, &encoded, &encodedSize);
    if (!ok || encodedSize == 0 || encodedSize > uint64_t(std::numeric_limits<int32_t>::max())) {
        std::free(encoded);
        return false;
    }
    // The encoder's buffer grows in steps; hand back a block of exactly the encoded length.
    uint8_t* exact = static_cast<uint8_t*>(std::realloc(encoded, encodedSize));
    if (!exact) exact = encoded;
    *block = exact;
    *size = int32_t(encodedSize);
    return true;
}

}  // namespace tavu
