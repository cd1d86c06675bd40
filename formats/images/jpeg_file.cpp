#include "formats/images/jpeg_file.h"

// jpeglib.h needs the stdio types declared first.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "formats/images/jpeg_scans.h"
#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/picture_save_file.h"
#include "formats/images/write_pieces.h"
#include "image/image32.h"
#include "image/jpeg_encode.h"
#include "image/ordered_pieces.h"
#include "image/picture_limits.h"
#include "image/tile_row_writer.h"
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

bool FailJpeg(const std::string& why) {
    SetPictureFailure("JPEG: " + why);
    return false;
}

// True for no reason; else the reason is given. The reason is gone once the condition that asks has
// been taken, before anything leaves through longjmp.
bool Allowed(const std::string& refusal) {
    return refusal.empty() || FailJpeg(refusal);
}

// Holds the decoder, while it reads, to the scans and the work the file was let through for: the
// monitor is called before every row of a scan's data, and counts each scan as it starts.
struct TScanMonitor {
    jpeg_progress_mgr base;
    int scan = 0;
    int64_t blocks = 0;
};

void OnProgress(j_common_ptr common) {
    const j_decompress_ptr cinfo = reinterpret_cast<j_decompress_ptr>(common);
    TScanMonitor* monitor = reinterpret_cast<TScanMonitor*>(common->progress);
    if (cinfo->input_scan_number == monitor->scan) return;
    monitor->scan = cinfo->input_scan_number;
    monitor->blocks += JpegScanBlocks(*cinfo, cinfo->cur_comp_info, cinfo->comps_in_scan);
    // Left as libjpeg's own errors leave it.
    if (!Allowed(JpegScansRefusal(*cinfo, monitor->scan, monitor->blocks)))
        std::longjmp(reinterpret_cast<TJpegError*>(common->err)->exit, 1);
}

// Ink to light: the stored values of Adobe files are inverted (255 - ink).
void CmykRow(const uint8_t* src, int32_t w, bool inverted, uint32_t* out) {
    for (int32_t x = 0; x < w; ++x, src += 4) {
        const uint32_t c = inverted ? src[0] : 255u - src[0], m = inverted ? src[1] : 255u - src[1];
        const uint32_t y = inverted ? src[2] : 255u - src[2], k = inverted ? src[3] : 255u - src[3];
        out[x] = 0xFF000000u | (c * k + 127) / 255 << 16 | (m * k + 127) / 255 << 8 | (y * k + 127) / 255;
    }
}

// The bytes the decoder holds for the whole picture beside the picture it fills: a progressive file,
// or one whose colour components come in scans of their own, keeps every block's coefficients (two
// bytes a sample) until its last scan has been read.
int64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
    int64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const int64_t h = std::max(comp.h_samp_factor, 1), v = std::max(comp.v_samp_factor, 1);
        const int64_t across = (int64_t(comp.width_in_blocks) + h - 1) / h * h;
        const int64_t down = (int64_t(comp.height_in_blocks) + v - 1) / v * v;
        bytes += across * down * int64_t(sizeof(JBLOCK));
    }
    return bytes;
}

// Where the decoded rows go: begin sizes the target for the picture (false when it cannot be
// allocated), row(y) is where row y's 0xAARRGGBB pixels are put, and store(y) takes them (false
// when it cannot, which ends the decoding). None of them throws: libjpeg's state is released only
// on the way out of Decode.
struct TJpegRows {
    // The rows go into a tile grid rather than a plain image.
    bool tiles = false;
    std::function<bool(int32_t w, int32_t h)> begin;
    std::function<uint32_t*(int32_t y)> row;
    std::function<bool(int32_t y)> store;
};

// The rows straight into a plain image, which the decoder fills whole at once: it is mapped in large
// pages where the system can.
TJpegRows ImageRows(CImage32* image) {
    TJpegRows rows;
    rows.begin = [image](int32_t w, int32_t h) {
        if (!image->Resize(w, h)) return false;
        platform::AdviseLargeBlock(image->pixels, size_t(image->BlockBytes()));
        return true;
    };
    rows.row = [image](int32_t y) { return image->GetPixelPtr(0, y); };
    rows.store = [](int32_t) { return true; };
    return rows;
}

// Kept free of objects with destructors, since libjpeg leaves it through longjmp. showMemory: a
// picture that cannot be allocated also shows the memory message.
// From the file when one is given (size is then its length), else from the bytes.
// accept, when given, is asked with the declared size once the header passed its checks.
bool Decode(const uint8_t* data, size_t size, std::FILE* file, const TJpegRows& target, std::vector<uint8_t>* cmyk,
            bool showMemory, const TJpegSizeGate* accept) {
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
    const int64_t w = cinfo.image_width, h = cinfo.image_height;
    if (!IsPictureSizeAllowed(w, h)) {
        jpeg_destroy_decompress(&cinfo);
        return FailJpeg(PictureSizeRefusal(w, h));
    }
    // Every block costs a Huffman-coded file at least one bit: a header claiming more blocks than
    // the data could hold is refused before the picture is allocated. An arithmetic-coded one can
    // code an empty block in a fraction of a bit: only the memory weighed below holds it.
    if (!cinfo.arith_code) {
        const int64_t blocks = (w + 7) / 8 * ((h + 7) / 8);
        const int64_t samplingArea = int64_t(cinfo.max_h_samp_factor) * cinfo.max_v_samp_factor;
        if (blocks > int64_t(size) * 8 * std::max<int64_t>(samplingArea, 1)) {
            jpeg_destroy_decompress(&cinfo);
            return FailJpeg("the image data is cut short");
        }
    }
    // The picture, what the use makes of it and the coefficients a many-scan file keeps, within what
    // the use may take and the program can still have; the library itself is held to the rest of
    // the use's memory, so that nothing it asks for goes beyond.
    const int64_t pictureBytes = w * h * 4, coefficients = CoefficientBytes(cinfo);
    if (!AllowPictureHold({w, h, 32, target.tiles, coefficients})) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A file of many scans is held to its scans before any is read.
    if (jpeg_has_multiple_scans(&cinfo) && !Allowed(ListedJpegScansRefusal(cinfo, data, size, file))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (accept && !(*accept)(int32_t(w), int32_t(h))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // 16 MB beyond the coefficients for the library's tables and row buffers.
    const int64_t libraryBytes = CurrentPictureLimit().pixels * 4 - pictureBytes + (int64_t(1) << 24);
    cinfo.mem->max_memory_to_use = long(std::min<int64_t>(libraryBytes, LONG_MAX));
    const bool ink = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGRA;
    TScanMonitor monitor{};
    monitor.base.progress_monitor = OnProgress;
    cinfo.progress = &monitor.base;
    // A many-scan file is read whole here: one whose data end early is refused before the picture
    // is allocated.
    jpeg_start_decompress(&cinfo);
    if (err.cutShort) {
        jpeg_destroy_decompress(&cinfo);
        return FailJpeg("the image data is damaged or cut short");
    }
    const int32_t ow = int32_t(cinfo.output_width), oh = int32_t(cinfo.output_height);
    if (!target.begin(ow, oh)) {
        jpeg_destroy_decompress(&cinfo);
        if (showMemory) ShowNotEnoughMemory(ow, oh);
        return FailJpeg("Not enough memory");
    }
    if (ink) cmyk->resize(size_t(ow) * 4);
    // Rows stop where the data end: the rest would only be grey.
    while (cinfo.output_scanline < cinfo.output_height && !err.cutShort) {
        const int32_t y = int32_t(cinfo.output_scanline);
        uint32_t* out = target.row(y);
        JSAMPROW row = ink ? cmyk->data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
        if (ink) CmykRow(cmyk->data(), ow, cinfo.saw_Adobe_marker, out);
        if (!target.store(y)) break;
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height && !err.cutShort;
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!complete || err.cutShort) return FailJpeg("the image data is damaged or cut short");
    return true;
}

bool DecodeBytes(CImage32& image, const uint8_t* data, size_t size, bool showMemory,
                 const TJpegSizeGate* accept) {
    if (!data || size == 0) return FailJpeg("the data is empty");
    std::vector<uint8_t> cmyk;
    return Decode(data, size, nullptr, ImageRows(&image), &cmyk, showMemory, accept);
}

// The file through Decode into the target.
bool DecodeFile(const std::string& path, const TJpegRows& target) {
    std::vector<char> block;
    std::FILE* file = platform::OpenFile(path, "rb");
    if (!file) return FailJpeg("the file cannot be read");
    platform::ReadInLargeBlocks(file, &block);
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    std::vector<uint8_t> cmyk;
    const bool ok = size > 0 ? Decode(nullptr, size_t(size), file, target, &cmyk, true, nullptr)
                             : FailJpeg("the file is empty");
    std::fclose(file);
    return ok;
}

}  // namespace

bool LoadJpegFile(CImage32& image, const std::string& path) { return DecodeFile(path, ImageRows(&image)); }

bool ReadJpegTiles32(const std::string& path, CImageTile32* plane, const TTileRowDone& done) {
    if (!plane) return false;
    std::optional<CTileRowWriter<CImageTile32>> writer;
    // Memory running out for a tile (or in `done`) stops the decoding and is thrown again once the
    // decoder is released, as the other readers throw it.
    std::exception_ptr failure;
    TJpegRows rows;
    rows.tiles = true;
    rows.begin = [&](int32_t w, int32_t h) {
        try {
            if (!plane->Resize(w, h)) return false;
            writer.emplace(plane, done);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    };
    rows.row = [&](int32_t) { return writer->Row(); };
    rows.store = [&](int32_t y) {
        try {
            writer->Store(y);
            return true;
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    };
    const bool read = DecodeFile(path, rows);
    if (failure) std::rethrow_exception(failure);
    return read;
}

bool DecodeJpegFromMemory(CImage32& image, const uint8_t* data, int32_t size) {
    return size > 0 && DecodeBytes(image, data, size_t(size), false, nullptr);
}

bool DecodeJpegFromMemory(CImage32& image, const uint8_t* data, size_t size, const TJpegSizeGate& accept) {
    return DecodeBytes(image, data, size, false, &accept);
}

bool DecodePsdJpegThumbnail(CImage32& image, const uint8_t* data, int32_t size) {
    // The open dialog shows it: a preview's limit holds.
    CPictureUseScope use(EPictureUse::kPreview);
    return DecodeJpegFromMemory(image, data, size);
}

bool EncodeJpegToMemory(const CImage32& image, uint8_t quality, uint8_t** data, int32_t* size) {
    if (image.SaveJpegToMemory(quality, data, size)) return true;
    return FailJpeg("the picture cannot be encoded");
}

namespace {

// The units of JPEG's 4:2:0 coding are 16 x 16 pixels.
constexpr int32_t kMcuSide = 16;
// The raw rows of a stripe at most: a few pieces for each thread on a page, and a window of them a
// few MB.
constexpr int64_t kStripeBytes = int64_t(1) << 20;

int32_t McusAcross(int32_t width) { return (width + kMcuSide - 1) / kMcuSide; }

// Rows of units in a stripe: the restart interval, counted in units, must stay within 16 bits.
int32_t StripeUnitRows(int32_t width) {
    const int64_t byBytes = kStripeBytes / (int64_t(width) * 4 * kMcuSide);
    return int32_t(std::clamp<int64_t>(byBytes, 1, 65535 / McusAcross(width)));
}

// Where the parts of a stripe's own file lie: its frame's height field, and its entropy-coded data
// between the end of its scan header and its closing marker.
struct TStripeParts {
    size_t heightAt = 0;
    size_t dataBegin = 0;
    size_t dataEnd = 0;
};

bool FindStripeParts(const std::vector<uint8_t>& f, TStripeParts* parts) {
    const size_t n = f.size();
    if (n < 6 || f[0] != 0xFF || f[1] != 0xD8 || f[n - 2] != 0xFF || f[n - 1] != 0xD9) return false;
    for (size_t i = 2; i + 4 <= n;) {
        if (f[i] != 0xFF) return false;
        const uint8_t marker = f[i + 1];
        const size_t length = size_t(f[i + 2]) << 8 | f[i + 3];
        if (marker == 0xC0 || marker == 0xC1) parts->heightAt = i + 5;
        if (marker == 0xDA) {
            parts->dataBegin = i + 2 + length;
            parts->dataEnd = n - 2;
            return parts->heightAt != 0 && parts->dataBegin <= parts->dataEnd;
        }
        i += 2 + length;
    }
    return false;
}

// The picture cut into stripes of whole unit rows, each encoded on the worker threads as a file of
// its own with one restart interval for the stripe, and joined in order: the first stripe's headers
// with the picture's height, then each stripe's data after a restart marker. A decoder resets its
// predictions at each marker, so the file is the one a single encoder writes with that restart
// interval, and decodes to the same pixels as one without markers.
bool EncodeStripes(const CImage32& image, uint8_t quality, std::FILE* stream, std::string* why) {
    const int32_t stripeRows = StripeUnitRows(image.width) * kMcuSide;
    const int32_t stripes = (image.height + stripeRows - 1) / stripeRows;
    if (stripes <= 1) return EncodeJpegToStream(image, quality, stream, why);
    const int32_t interval = McusAcross(image.width) * StripeUnitRows(image.width);
    struct TSlot {
        std::vector<uint8_t> file;
        std::string why;
        bool encoded = false;
    };
    std::vector<TSlot> slots(static_cast<size_t>(InOrderWindow()));
    for (TSlot& slot : slots) slot.file.reserve(JpegStripeBytes(image.width));
    bool written = true;
    const bool all = MakeInOrder(
        stripes, int32_t(slots.size()),
        [&](int32_t piece, int32_t s) {
            TSlot& slot = slots[size_t(s)];
            const int32_t first = piece * stripeRows;
            slot.encoded = EncodeJpegRows(image, quality, first, std::min(stripeRows, image.height - first), interval,
                                          &slot.file, &slot.why);
        },
        [&](int32_t piece, int32_t s) {
            TSlot& slot = slots[size_t(s)];
            TStripeParts parts;
            if (!slot.encoded || !FindStripeParts(slot.file, &parts)) {
                *why = slot.encoded ? "the picture cannot be encoded" : slot.why;
                return written = false;
            }
            const uint8_t* f = slot.file.data();
            if (piece == 0) {
                slot.file[parts.heightAt] = uint8_t(image.height >> 8);
                slot.file[parts.heightAt + 1] = uint8_t(image.height);
                written = std::fwrite(f, 1, parts.dataBegin, stream) == parts.dataBegin;
            } else {
                const uint8_t marker[2] = {0xFF, uint8_t(0xD0 + ((piece - 1) & 7))};
                written = std::fwrite(marker, 1, 2, stream) == 2;
            }
            const size_t data = parts.dataEnd - parts.dataBegin;
            written = written && std::fwrite(f + parts.dataBegin, 1, data, stream) == data;
            if (!written) *why = "Cannot write the file";
            return written;
        });
    static const uint8_t kEnd[2] = {0xFF, 0xD9};
    return all && written && std::fwrite(kEnd, 1, 2, stream) == 2;
}

}  // namespace

int64_t JpegStripeBytes(int32_t width) {
    return int64_t(StripeUnitRows(std::max(width, 1))) * kMcuSide * std::max(width, 1) * 3;
}

int64_t JpegWriterBytes(int32_t width) {
    // Each stripe in flight: its file, and the encoder's own rows (a unit row of the three
    // components, at full and reduced size) and tables.
    const int64_t w = std::max(width, 1);
    return WriteWindowBytes(JpegStripeBytes(width) + kMcuSide * w * 3 * 2 + (int64_t(256) << 10));
}

bool SaveJpegFile(const CImage32* image, const std::string& path, uint8_t quality) {
    if (!image) return false;
    if (!IsJpegEncodable(*image)) return FailJpeg("the picture cannot be encoded");
    platform::SaveFile file;
    if (!BeginPictureFile(file, path)) return false;
    // Straight into the temporary file, which replaces the target once complete.
    std::string why;
    if (!EncodeStripes(*image, quality, file.Stream(), &why)) {
        file.Discard();
        return FailJpeg(why);
    }
    return EndPictureFile(file);
}

}  // namespace tavu
