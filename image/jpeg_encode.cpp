#include "image/jpeg_encode.h"

// jpeglib.h needs the stdio types declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "image/image32.h"

namespace tavu {

namespace {

struct TJpegError {
    jpeg_error_mgr base;
    std::jmp_buf exit;
    char reason[JMSG_LENGTH_MAX];
};

// libjpeg must not end the process: an error leaves the encoder through the jump, its reason kept.
[[noreturn]] void OnError(j_common_ptr cinfo) {
    TJpegError* err = reinterpret_cast<TJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->reason);
    std::longjmp(err->exit, 1);
}

void OnMessage(j_common_ptr, int) {}

int ClampQuality(int quality) { return quality < 1 ? 1 : quality > 100 ? 100 : quality; }

// Into a vector that grows as the encoder fills it.
struct TVectorDestination {
    jpeg_destination_mgr base;
    std::vector<uint8_t>* out;
};

void StartVector(j_compress_ptr cinfo) {
    TVectorDestination* d = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    d->out->resize(std::max<size_t>(d->out->capacity(), 64 << 10));
    d->base.next_output_byte = d->out->data();
    d->base.free_in_buffer = d->out->size();
}

boolean GrowVector(j_compress_ptr cinfo) {
    TVectorDestination* d = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    const size_t used = d->out->size();
    try {
        d->out->resize(used * 2);
    } catch (...) {
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    }
    d->base.next_output_byte = d->out->data() + used;
    d->base.free_in_buffer = d->out->size() - used;
    return TRUE;
}

void EndVector(j_compress_ptr cinfo) {
    TVectorDestination* d = reinterpret_cast<TVectorDestination*>(cinfo->dest);
    d->out->resize(d->out->size() - d->base.free_in_buffer);
}

// Where the encoded bytes go: a file, a growing block from the C heap, or a vector.
struct TJpegTarget {
    std::FILE* file = nullptr;
    unsigned char** block = nullptr;
    unsigned long* blockSize = nullptr;
    TVectorDestination* vector = nullptr;
};

// Rows [first, first + rows) of the image, with a restart marker every restartInterval MCUs (0:
// none). Kept free of objects with destructors, since libjpeg leaves it through longjmp.
bool Encode(const CImage32& image, int quality, int32_t first, int32_t rows, int32_t restartInterval,
            const TJpegTarget& target, TJpegError* err) {
    jpeg_compress_struct cinfo;
    err->reason[0] = 0;
    cinfo.err = jpeg_std_error(&err->base);
    err->base.error_exit = OnError;
    err->base.emit_message = OnMessage;
    if (setjmp(err->exit)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    if (target.file) {
        jpeg_stdio_dest(&cinfo, target.file);
    } else if (target.vector) {
        target.vector->base.init_destination = StartVector;
        target.vector->base.empty_output_buffer = GrowVector;
        target.vector->base.term_destination = EndVector;
        cinfo.dest = &target.vector->base;
    } else {
        jpeg_mem_dest(&cinfo, target.block, target.blockSize);
    }
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(rows);
    // 0xAARRGGBB words lie in memory as B, G, R, A: the fourth byte is ignored.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.restart_interval = unsigned(restartInterval);
    jpeg_start_compress(&cinfo, TRUE);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(image.pixels);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(base + image.RowOffset(first + int32_t(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool IsJpegEncodable(const CImage32& image) {
    // JPEG sizes are 16-bit.
    return image.pixels && image.width >= 1 && image.height >= 1 && image.width <= 65500 && image.height <= 65500;
}

bool EncodeJpegToStream(const CImage32& image, uint8_t quality, std::FILE* file, std::string* why) {
    if (!file || !IsJpegEncodable(image)) {
        if (why) *why = "the picture cannot be encoded";
        return false;
    }
    TJpegError err;
    TJpegTarget target;
    target.file = file;
    if (Encode(image, ClampQuality(quality), 0, image.height, 0, target, &err)) return true;
    if (why) *why = err.reason;
    return false;
}

bool EncodeJpegRows(const CImage32& image, uint8_t quality, int32_t first, int32_t rows, int32_t restartInterval,
                    std::vector<uint8_t>* out, std::string* why) {
    if (!IsJpegEncodable(image) || first < 0 || rows < 1 || first + rows > image.height || restartInterval < 0 ||
        restartInterval > 65535) {
        if (why) *why = "the picture cannot be encoded";
        return false;
    }
    TJpegError err;
    TVectorDestination destination{};
    destination.out = out;
    TJpegTarget target;
    target.vector = &destination;
    if (Encode(image, ClampQuality(quality), first, rows, restartInterval, target, &err)) return true;
    if (why) *why = err.reason;
    return false;
}

// On any failure (an image without pixels or too large for JPEG, no memory) the answer is false and
// *block and *size keep what the caller put there.
bool CImage32::SaveJpegToMemory(uint8_t quality, uint8_t** block, int32_t* size) const {
    if (!IsJpegEncodable(*this)) return false;
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    TJpegError err;
    TJpegTarget target;
    target.block = &encoded;
    target.blockSize = &encodedSize;
    const bool ok = Encode(*this, ClampQuality(quality), 0, height, 0, target, &err);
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
