// Small files that declare pictures far larger than they hold, as an attacker would write them:
// the fixtures of the hostile-picture tests and of the benchmark that measures what reading them
// costs. formats/images/testdata/make_hostile_seeds.py writes the same files as fuzz seeds.
// Header-only, for tests and benchmarks.
#pragma once

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace tavu::hostile {

using Bytes = std::vector<uint8_t>;

inline void AppendLe16(Bytes& b, uint16_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
}
inline void AppendLe32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
inline void AppendBe32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// A run-length 8-bit BMP file of 32760 x 32760 in 1,094 bytes: a full palette, seven runs and the
// end of the bitmap.
inline Bytes RunLengthBmpBomb() {
    Bytes stream;
    for (int i = 0; i < 7; ++i) stream.insert(stream.end(), {255, 1});
    stream.insert(stream.end(), {0, 1});
    Bytes f = {'B', 'M'};
    const uint32_t offset = 14 + 40 + 256 * 4;
    AppendLe32(f, uint32_t(offset + stream.size()));
    AppendLe32(f, 0);
    AppendLe32(f, offset);
    AppendLe32(f, 40);
    AppendLe32(f, 32760);
    AppendLe32(f, 32760);
    AppendLe16(f, 1);
    AppendLe16(f, 8);
    AppendLe32(f, 1);  // run-length 8 bits
    AppendLe32(f, uint32_t(stream.size()));
    AppendLe32(f, 2835);
    AppendLe32(f, 2835);
    AppendLe32(f, 256);
    AppendLe32(f, 0);
    for (uint32_t i = 0; i < 256; ++i) AppendLe32(f, i * 0x010101u);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// An uncompressed 8-bit TIFF of w x h whose strips of one row each start at the given offsets
// (from the first pixel byte); the pixel bytes are pixelBytes long.
inline Bytes StripTiff(uint32_t w, uint32_t h, const std::vector<uint32_t>& rowStarts, size_t pixelBytes) {
    const uint16_t entries = 8;
    const uint32_t arrayAt = 8 + 2 + entries * 12 + 4;
    const uint32_t pixelsAt = arrayAt + uint32_t(rowStarts.size()) * 4;
    Bytes f = {'I', 'I', 42, 0, 8, 0, 0, 0};
    AppendLe16(f, entries);
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        AppendLe16(f, tag);
        AppendLe16(f, type);
        AppendLe32(f, count);
        AppendLe32(f, value);
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    entry(273, 4, uint32_t(rowStarts.size()), rowStarts.size() == 1 ? pixelsAt + rowStarts[0] : arrayAt);
    entry(277, 3, 1, 1);
    entry(278, 4, 1, 1);
    AppendLe32(f, 0);
    if (rowStarts.size() > 1)
        for (uint32_t start : rowStarts) AppendLe32(f, pixelsAt + start);
    for (size_t i = 0; i < pixelBytes; ++i) f.push_back(uint8_t(i * 7));
    return f;
}

// 32760 x 32760 in 164 KB: every strip points at the same row of bytes.
inline Bytes AliasedTiffBomb() {
    return StripTiff(32760, 32760, std::vector<uint32_t>(32760, 0), 32760);
}

inline Bytes PngChunk(const char* type, const Bytes& data, uint32_t declared) {
    Bytes c;
    AppendBe32(c, declared);
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    AppendBe32(c, uint32_t(crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data.data(),
                                 uInt(data.size()))));
    return c;
}

// A side x side RGB PNG of the colour 0x123456 whose text chunk, after or before the image data,
// declares 2 GB and holds nothing: some 70 bytes for one pixel.
inline Bytes LyingChunkPng(bool textFirst, uint32_t side = 1) {
    Bytes raw;
    for (uint32_t y = 0; y < side; ++y) {
        raw.push_back(0);  // filter byte
        for (uint32_t x = 0; x < side; ++x) raw.insert(raw.end(), {0x12, 0x34, 0x56});
    }
    Bytes idat(raw.size() + 64);
    uLongf size = idat.size();
    compress(idat.data(), &size, raw.data(), raw.size());
    idat.resize(size);
    Bytes ihdr;
    AppendBe32(ihdr, side);
    AppendBe32(ihdr, side);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Bytes header = PngChunk("IHDR", ihdr, 13), data = PngChunk("IDAT", idat, uint32_t(idat.size()));
    Bytes text = PngChunk("tEXt", {'a', 0}, 0x7FFFFFF0u);
    text.resize(text.size() - 4);  // no room for the crc either
    f.insert(f.end(), header.begin(), header.end());
    if (textFirst) f.insert(f.end(), text.begin(), text.end());
    f.insert(f.end(), data.begin(), data.end());
    if (!textFirst) f.insert(f.end(), text.begin(), text.end());
    return f;
}

// A valid Radiance picture of w x h in the fewest bytes: every channel of every scanline one run
// per 127 pixels.
inline Bytes FlatHdr(int32_t w, int32_t h) {
    const std::string header =
        "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n";
    Bytes line = {2, 2, uint8_t(w >> 8), uint8_t(w)};
    for (int c = 0; c < 4; ++c)
        for (int32_t left = w; left > 0; left -= 127)
            line.insert(line.end(), {uint8_t(128 + std::min(left, 127)), uint8_t(c == 3 ? 128 : 100)});
    Bytes f(header.begin(), header.end());
    f.reserve(f.size() + line.size() * size_t(h));
    for (int32_t y = 0; y < h; ++y) f.insert(f.end(), line.begin(), line.end());
    return f;
}

struct JpegSink {
    jpeg_error_mgr err;
    std::jmp_buf exit;
};

// A JPEG of w x h grey or colour pixels (a smooth ramp), baseline or progressive, with Huffman tables
// fitted to the picture; empty when libjpeg fails.
inline Bytes EncodeJpeg(int32_t w, int32_t h, bool colour, bool progressive) {
    jpeg_compress_struct cinfo;
    JpegSink sink;
    cinfo.err = jpeg_std_error(&sink.err);
    sink.err.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegSink*>(c->err)->exit, 1); };
    unsigned char* out = nullptr;
    unsigned long size = 0;
    if (setjmp(sink.exit)) {
        jpeg_destroy_compress(&cinfo);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = colour ? 3 : 1;
    cinfo.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    cinfo.optimize_coding = TRUE;
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * (colour ? 3 : 1));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i + cinfo.next_scanline);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A 64 x 64 grey JPEG with its frame header saying 8000 x 8000, cut to 234 bytes.
inline Bytes TruncatedJpegBomb() {
    Bytes f = EncodeJpeg(64, 64, false, false);
    for (size_t i = 0; i + 8 < f.size(); ++i) {
        if (f[i] == 0xFF && f[i + 1] == 0xC0) {
            f[i + 5] = 8000 >> 8;
            f[i + 6] = 8000 & 255;
            f[i + 7] = 8000 >> 8;
            f[i + 8] = 8000 & 255;
            break;
        }
    }
    f.resize(std::min<size_t>(f.size(), 234));
    return f;
}

inline void AppendBe16(Bytes& b, uint16_t v) {
    b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
}

// Bits written from the most significant down, with a zero stuffed after every 0xFF byte as JPEG's
// entropy-coded data need; the last byte is filled with ones.
struct JpegBits {
    Bytes& out;
    uint32_t byte = 0;
    int filled = 0;
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            byte = byte << 1 | ((value >> i) & 1);
            if (++filled < 8) continue;
            out.push_back(uint8_t(byte));
            if (uint8_t(byte) == 0xFF) out.push_back(0);
            byte = 0;
            filled = 0;
        }
    }
    void Flush() {
        while (filled != 0) Put(1, 1);
    }
};

// A grey progressive JPEG of w x h in `scans` scans, as an attacker writes it: the first gives every
// block its mean in a bit each; every further one refines all 63 other coefficients of every block
// and ends them all at once in end-of-band runs of up to 32767 blocks, a few bytes per scan. The
// decoder still goes over every block's coefficients once per scan.
inline Bytes ManyScanJpeg(int32_t w, int32_t h, int32_t scans) {
    Bytes f = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    f.insert(f.end(), 64, 1);  // one quantisation table of ones
    f.insert(f.end(), {0xFF, 0xC2, 0, 11, 8});
    AppendBe16(f, uint16_t(h));
    AppendBe16(f, uint16_t(w));
    f.insert(f.end(), {1, 1, 0x11, 0});
    // The mean's table: category 0 in one bit. The band's table: end-of-band runs of 2^n to
    // 2^(n+1) - 1 blocks, n = 0 .. 14, in four bits each.
    f.insert(f.end(), {0xFF, 0xC4, 0, 2 + 17 + 1 + 17 + 15, 0x00, 1});
    f.insert(f.end(), 15, 0);
    f.push_back(0);
    f.insert(f.end(), {0x10, 0, 0, 0, 15});
    f.insert(f.end(), 12, 0);
    for (uint8_t n = 0; n < 15; ++n) f.push_back(uint8_t(n << 4));
    const int64_t blocks = int64_t((w + 7) / 8) * ((h + 7) / 8);
    f.insert(f.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0});
    {
        JpegBits bits{f};
        for (int64_t i = 0; i < blocks; ++i) bits.Put(0, 1);
        bits.Flush();
    }
    for (int32_t s = 1; s < scans; ++s) {
        f.insert(f.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 1, 63, 0x10});
        JpegBits bits{f};
        for (int64_t left = blocks; left > 0;) {
            const int64_t run = std::min<int64_t>(left, 32767);
            int n = 0;
            while ((int64_t(2) << n) <= run) ++n;
            bits.Put(uint32_t(n), 4);
            bits.Put(uint32_t(run - (int64_t(1) << n)), n);
            left -= run;
        }
        bits.Flush();
    }
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// The header of a PSD file of 8 bits a channel, with no colour mode data and no image resources.
inline Bytes PsdStart(uint16_t channels, uint32_t w, uint32_t h, uint16_t mode) {
    Bytes f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    AppendBe16(f, channels);
    AppendBe32(f, h);
    AppendBe32(f, w);
    AppendBe16(f, 8);
    AppendBe16(f, mode);
    AppendBe32(f, 0);  // colour mode data
    AppendBe32(f, 0);  // image resources
    return f;
}

// A row of w bytes of one value in PackBits: a run of 128 in two bytes, and the rest the same way.
inline Bytes PackedRun(int32_t w, uint8_t value) {
    Bytes row;
    for (int32_t left = w; left > 0; left -= 128) {
        const int32_t n = std::min(left, 128);
        row.insert(row.end(), {uint8_t(n == 1 ? 0 : 257 - n), value});
    }
    return row;
}

// One channel of a layer of w x h bytes of one value, as a layer record's data holds it: PackBits,
// its table of row lengths, its rows.
inline Bytes PackedChannelData(int32_t w, int32_t h, uint8_t value) {
    const Bytes row = PackedRun(w, value);
    Bytes c = {0, 1};
    c.reserve(2 + size_t(h) * (2 + row.size()));
    for (int32_t y = 0; y < h; ++y) AppendBe16(c, uint16_t(row.size()));
    for (int32_t y = 0; y < h; ++y) c.insert(c.end(), row.begin(), row.end());
    return c;
}

// A layer record of the rectangle whose channels (with their ids) each hold `length` bytes, with the
// normal blend mode and no extra data.
inline void AppendLayerRecord(Bytes& info, int32_t top, int32_t left, int32_t bottom, int32_t right,
                              const std::vector<int16_t>& ids, uint32_t length) {
    AppendBe32(info, uint32_t(top));
    AppendBe32(info, uint32_t(left));
    AppendBe32(info, uint32_t(bottom));
    AppendBe32(info, uint32_t(right));
    AppendBe16(info, uint16_t(ids.size()));
    for (int16_t id : ids) {
        AppendBe16(info, uint16_t(id));
        AppendBe32(info, length);
    }
    info.insert(info.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 8, 0});
    AppendBe32(info, 0);  // no extra data
}

// The layer and mask section of the layer information, then a raw merged image of the canvas.
inline void AppendLayersAndMerged(Bytes& f, Bytes info, uint16_t channels, uint32_t w, uint32_t h) {
    if (info.size() & 1) info.push_back(0);
    AppendBe32(f, uint32_t(info.size() + 8));
    AppendBe32(f, uint32_t(info.size()));
    f.insert(f.end(), info.begin(), info.end());
    AppendBe32(f, 0);  // global mask
    f.insert(f.end(), {0, 0});
    f.resize(f.size() + size_t(channels) * w * h, 0x80);
}

// A grey PSD file of 64 x 64 with one layer of side x side grey pixels lying wholly below and right
// of the canvas, its data complete in PackBits: 14 MB for 30000 x 30000, a layer of 3.6 GB of
// tiles.
inline Bytes OffCanvasLayerPsd(int32_t side) {
    Bytes f = PsdStart(1, 64, 64, 1);
    const Bytes data = PackedChannelData(side, side, 0x60);
    Bytes info;
    AppendBe16(info, 1);
    AppendLayerRecord(info, 64, 64, 64 + side, 64 + side, {0}, uint32_t(data.size()));
    info.insert(info.end(), data.begin(), data.end());
    AppendLayersAndMerged(f, std::move(info), 1, 64, 64);
    return f;
}

// A 64 x 64 RGB PSD file whose `layers` layers are each one row of `width` transparent-less pixels
// from the canvas's left edge (four channels of PackBits): 0.5 MB for 255 layers 30000 wide, each of
// them making a tile row of 235 tiles.
inline Bytes OneRowLayersPsd(int32_t layers, int32_t width) {
    Bytes f = PsdStart(3, 64, 64, 3);
    const std::vector<int16_t> ids = {-1, 0, 1, 2};
    Bytes info;
    AppendBe16(info, uint16_t(layers));
    const uint32_t length = uint32_t(PackedChannelData(width, 1, 0).size());
    for (int32_t i = 0; i < layers; ++i) AppendLayerRecord(info, i % 64, 0, i % 64 + 1, width, ids, length);
    for (int32_t i = 0; i < layers; ++i)
        for (size_t c = 0; c < ids.size(); ++c) {
            const Bytes data = PackedChannelData(width, 1, c == 0 ? 255 : uint8_t(i * 16 + c));
            info.insert(info.end(), data.begin(), data.end());
        }
    AppendLayersAndMerged(f, std::move(info), 3, 64, 64);
    return f;
}

// A complete RGB PSD file of side x side whose merged image is PackBits and whose layer section is
// empty: 42 MB for 30000 x 30000, one layer of 3.6 GB of tiles.
inline Bytes PackBitsPagePsd(int32_t side) {
    Bytes f = PsdStart(3, uint32_t(side), uint32_t(side), 3);
    AppendBe32(f, 0);  // no layer section
    f.insert(f.end(), {0, 1});
    const Bytes row = PackedRun(side, 0x40);
    const int64_t rows = 3 * int64_t(side);
    f.reserve(f.size() + size_t(rows) * (2 + row.size()));
    for (int64_t r = 0; r < rows; ++r) AppendBe16(f, uint16_t(row.size()));
    for (int64_t r = 0; r < rows; ++r) f.insert(f.end(), row.begin(), row.end());
    return f;
}

// An arithmetic-coded grey JPEG of w x h in 104 bytes: a quantisation table, the frame and scan
// headers and a few bytes of data, which the decoder takes for a picture of one grey.
inline Bytes ArithmeticJpegHeader(int32_t w, int32_t h) {
    Bytes f = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
    f.insert(f.end(), 64, 1);
    f.insert(f.end(), {0xFF, 0xC9, 0, 11, 8});
    AppendBe16(f, uint16_t(h));
    AppendBe16(f, uint16_t(w));
    f.insert(f.end(), {1, 1, 0x11, 0});
    f.insert(f.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
    f.insert(f.end(), 8, 0);
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// A 64 x 64 RGB PSD file (12 KB, its merged image raw) whose `layers` records each declare a layer
// of 30000 x 30000 pixels and hold no channel data.
inline Bytes HugeLayerPsd(int32_t layers) {
    Bytes f = PsdStart(3, 64, 64, 3);
    Bytes info;
    AppendBe16(info, uint16_t(layers));
    for (int32_t i = 0; i < layers; ++i) AppendLayerRecord(info, 0, 0, 30000, 30000, {}, 0);
    AppendLayersAndMerged(f, std::move(info), 3, 64, 64);
    return f;
}

}  // namespace tavu::hostile
