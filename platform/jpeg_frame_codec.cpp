/*
 * Compresses bottom-up BGR or BGRX rows to a JPEG in memory, and decompresses a JPEG to 32-bit
 * pixels with the top row first. The two public functions check the arguments and own the vectors;
 * the inner ones make the libjpeg calls and hold plain data only, since a fatal error leaves them
 * by a long jump.
 */
#include "platform/jpeg_frame_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return: jump back out.
struct JpegError {
    // Must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
    // struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
    JpegError* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

void SilenceJpegMessage(j_common_ptr) {}

// Runs the compressor; kept free of objects with destructors because of the long jump.
bool CompressRows(const uint8_t* bits, int width, int height, int64_t stride, int bytesPerPixel, int quality,
                  unsigned char** outBuffer, unsigned long* outSize) {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = SilenceJpegMessage;
    // Returns 0 when first called and 1 after a jump. It has to be set before the calls below, any
    // of which may end in OnJpegError.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, outBuffer, outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = bytesPerPixel;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space from it.
    cinfo.in_color_space = bytesPerPixel == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The picture's top row is the last row in memory.
        const int64_t memoryRow = int64_t(height) - 1 - int64_t(cinfo.next_scanline);
        // With height 4, scanline 0 is read from memory row 3 and scanline 3 from row 0. The cast
        // is there because libjpeg's row type isn't const.
        JSAMPROW row = const_cast<JSAMPROW>(bits + memoryRow * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

bool DecompressRows(const uint8_t* data, size_t size, int width, int height, uint8_t* rowBuffer,
                    uint32_t* pixels) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = SilenceJpegMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // A camera sends every frame as one scan; a frame of several (a progressive picture can hold
    // thousands, each going over the whole frame again) is refused before any is decoded.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width != JDIMENSION(width) ||
        cinfo.image_height != JDIMENSION(height) || jpeg_has_multiple_scans(&cinfo)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The output format can be chosen only between reading the header and starting the
    // decompression.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, which advances output_scanline.
        const JDIMENSION y = cinfo.output_scanline;
        JSAMPROW row = rowBuffer;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        uint32_t* out = pixels + int64_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rowBuffer + int64_t(x) * 4;
            // The bytes come as B, G, R: 10, 20, 30 in hex become 0xFF302010, with the alpha
            // always set to opaque.
            out[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool EncodeJpegFromDibRows(const uint8_t* bits, int width, int height, int64_t stride, int bytesPerPixel,
                           int quality, std::vector<uint8_t>& out) {
    // Cleared before the checks, so a refused call doesn't leave an earlier frame in it.
    out.clear();
    if (bits == nullptr || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
        width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = CompressRows(bits, width, height, stride, bytesPerPixel, quality, &buffer, &size);
    if (ok && buffer != nullptr) out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok && !out.empty();
}

// The caller's pixels must have room for width * height values; a JPEG of another size is refused
// before any is written.
bool DecodeJpegToPixels(const uint8_t* data, size_t size, int width, int height, uint32_t* pixels) {
    if (data == nullptr || size == 0 || pixels == nullptr || width <= 0 || height <= 0) return false;
    // Allocated here, outside the function that may be left by a jump, so that its destructor runs
    // even when decoding fails.
    std::vector<uint8_t> row(size_t(width) * 4);
    return DecompressRows(data, size, width, height, row.data(), pixels);
}

}  // namespace platform
