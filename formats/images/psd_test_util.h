// Test helpers for PSD files: a builder of small files byte by byte (to feed the readers what other
// programs write, damage included) and a parser of written files into their fields (to check what
// the writer put where).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "formats/images/psd_input.h"
#include "formats/images/psd_layout.h"

namespace tavu::psd_test {

using Bytes = std::vector<uint8_t>;

// Stores the low 16 bits, high byte first: 0x12345 becomes 0x23, 0x45. Signed fields are cast by
// the caller and keep their two's complement bits.
inline void Put16(Bytes* b, uint32_t v) {
    b->push_back(uint8_t(v >> 8));
    b->push_back(uint8_t(v));
}
inline void Put32(Bytes* b, uint32_t v) {
    // s has to be signed, since the loop ends when it falls to -8.
    for (int s = 24; s >= 0; s -= 8) b->push_back(uint8_t(v >> s));
}
inline void PutBytes(Bytes* b, const Bytes& more) { b->insert(b->end(), more.begin(), more.end()); }
inline void PutText(Bytes* b, const std::string& s) { b->insert(b->end(), s.begin(), s.end()); }

// One channel as stored: the compression field and the data after it.
struct ChannelRecord {
    int16_t id = 0;
    // Starts with the two bytes of the compression field, so its size is the channel length that
    // BuildPsd puts in the layer record.
    Bytes stored;
};

// Raw channel data: compression 0 and the bytes.
inline ChannelRecord RawChannel(int16_t id, const Bytes& values) {
    ChannelRecord c{id, {0, 0}};
    PutBytes(&c.stored, values);
    return c;
}

// PackBits channel data of h rows of w bytes: compression 1, the row table, the packets.
inline ChannelRecord PackedChannel(int16_t id, const Bytes& values, int32_t w, int32_t h) {
    ChannelRecord c{id, {0, 1}};
    Bytes packets;
    Bytes table;
    std::vector<uint8_t> out(size_t(PackBitsBound(w)) + 1);
    for (int32_t y = 0; y < h; ++y) {
        // Rows are packed one at a time, so no packet crosses a row and the table can give each
        // row its own byte count. With h = 3 the table takes 6 bytes, and the packets start at
        // byte 8 of stored.
        const int32_t n = PackBitsEncode(values.data() + size_t(y) * w, w, out.data());
        Put16(&table, uint32_t(n));
        packets.insert(packets.end(), out.begin(), out.begin() + n);
    }
    PutBytes(&c.stored, table);
    PutBytes(&c.stored, packets);
    return c;
}

// One layer as BuildPsd writes it; the defaults give an empty rectangle with normal blending, full
// opacity and the layer visible. blendKey has to be four characters, as it is written without a
// length and another size would shift the fields after it.
struct LayerRecord {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<ChannelRecord> channels;
    std::string blendKey = "norm";
    uint8_t opacity = 255;
    uint8_t clipping = 0;
    uint8_t layerBits = 8;
    std::string name;
    Bytes maskData;  // the layer mask block, without its length
    Bytes extraInfo;  // additional layer information blocks after the name
    // Ends the record with an extra data length of 0, so maskData, name and extraInfo are not
    // written at all. The layer's channel data still is.
    bool noExtra = false;
};

// The fields of a file, written as they stand: nothing checks that they agree, so a test can give
// a header or a layer count that contradicts the data. Section, channel and block lengths are not
// fields here, because BuildPsd works them out from the contents.
struct FileLayout {
    uint16_t version = 1;
    uint16_t channels = 3;
    int32_t height = 0, width = 0;
    uint16_t depth = 8;
    uint16_t mode = kPsdModeRgb;
    Bytes colourData;
    Bytes resources;  // the blocks, without the section length
    std::vector<LayerRecord> layers;
    int16_t layerCountField = 0;  // 0: the number of layers
    // Left empty, the file ends after the layer section, without even a compression field.
    Bytes merged;                 // compression field and data
};

// Builds one image resource with an empty name. The size field leaves out the pad byte that makes
// the data even: 3 bytes of data are stored with size 3 and give a block of 4 + 2 + 2 + 4 + 3 + 1
// = 16 bytes.
inline Bytes ResourceBlock(uint16_t id, const Bytes& data) {
    Bytes b;
    PutText(&b, "8BIM");
    Put16(&b, id);
    Put16(&b, 0);  // empty name, padded
    Put32(&b, uint32_t(data.size()));
    PutBytes(&b, data);
    if (data.size() & 1) b.push_back(0);
    return b;
}

// Writes the sections in file order: header, colour mode data, resources, layers, merged image.
// The layer part is gathered in info first, and each layer's extra data in extra, because their
// lengths go ahead of them.
inline Bytes BuildPsd(const FileLayout& f) {
    Bytes b;
    PutText(&b, "8BPS");
    Put16(&b, f.version);
    b.insert(b.end(), 6, 0);
    Put16(&b, f.channels);
    Put32(&b, uint32_t(f.height));
    Put32(&b, uint32_t(f.width));
    Put16(&b, f.depth);
    Put16(&b, f.mode);
    Put32(&b, uint32_t(f.colourData.size()));
    PutBytes(&b, f.colourData);
    Put32(&b, uint32_t(f.resources.size()));
    PutBytes(&b, f.resources);
    if (f.layers.empty()) {
        Put32(&b, 0);
    } else {
        Bytes info;
        // A nonzero layerCountField replaces the count but not the records: with two layers, 0
        // stores 2 and -2 stores 0xFFFE, while two records follow either way.
        Put16(&info, uint16_t(f.layerCountField ? f.layerCountField : int16_t(f.layers.size())));
        for (const LayerRecord& l : f.layers) {
            Put32(&info, uint32_t(l.top));
            Put32(&info, uint32_t(l.left));
            Put32(&info, uint32_t(l.bottom));
            Put32(&info, uint32_t(l.right));
            Put16(&info, uint32_t(l.channels.size()));
            for (const ChannelRecord& c : l.channels) {
                Put16(&info, uint16_t(c.id));
                Put32(&info, uint32_t(c.stored.size()));
            }
            PutText(&info, "8BIM");
            PutText(&info, l.blendKey);
            info.push_back(l.opacity);
            info.push_back(l.clipping);
            info.push_back(l.layerBits);
            info.push_back(0);
            if (l.noExtra) {
                Put32(&info, 0);
                continue;
            }
            Bytes extra;
            Put32(&extra, uint32_t(l.maskData.size()));
            PutBytes(&extra, l.maskData);
            // No blending ranges: just their zero length.
            Put32(&extra, 0);
            extra.push_back(uint8_t(l.name.size()));
            PutText(&extra, l.name);
            // The length byte counts towards the padding: "abc" fills 4 bytes and needs none,
            // while "abcd" makes 5 and gets three zeros.
            for (size_t field = 1 + l.name.size(); field % 4; ++field) extra.push_back(0);
            PutBytes(&extra, l.extraInfo);
            Put32(&info, uint32_t(extra.size()));
            PutBytes(&info, extra);
        }
        // Channel data comes after the last record, in the order of the records and of the
        // channels in them; a reader has no offsets and finds each channel by adding up the
        // lengths.
        for (const LayerRecord& l : f.layers)
            for (const ChannelRecord& c : l.channels) PutBytes(&info, c.stored);
        if (info.size() & 1) info.push_back(0);
        // The section length covers more than info: 4 bytes for the layer info length and 4 for
        // the empty global mask length at the end. An info of 100 bytes, its pad byte included,
        // gives 108 and then 100.
        Put32(&b, uint32_t(info.size() + 8));
        Put32(&b, uint32_t(info.size()));
        PutBytes(&b, info);
        Put32(&b, 0);
    }
    PutBytes(&b, f.merged);
    return b;
}

// What a written file holds, read back field by field.
struct ParsedChannel {
    int16_t id = 0;
    // Taken from the layer record, and counts the compression field as well as the data;
    // compression and values are filled in later, when ParsePsd reaches the channel data.
    uint32_t length = 0;
    uint16_t compression = 0;
    Bytes values;  // decoded
};
struct ParsedLayer {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<ParsedChannel> channels;
    std::string blendKey;
    uint8_t opacity = 0, clipping = 0, layerBits = 0;
    uint32_t extraLength = 0;
    Bytes nameField;  // the length byte, the name and its padding to a multiple of 4
    // The additional layer information after the name: each block's key and length, and the name
    // that the Unicode name block ('luni') holds.
    std::vector<std::pair<std::string, uint32_t>> blocks;
    std::u16string unicodeName;
};
struct ParsedResource {
    uint16_t id = 0;
    std::string name;
    // Bytes skipped after the name to reach an even file position, 0 or 1.
    uint32_t namePadding = 0;
    Bytes data;
};
struct ParsedPsd {
    TPsdHeader header;
    std::vector<ParsedResource> resources;
    uint32_t layerSectionLength = 0;
    uint32_t layerInfoLength = 0;
    // Keeps the sign found in the file; layers holds as many entries as its absolute value.
    int16_t layerCount = 0;
    std::vector<ParsedLayer> layers;
    uint16_t mergedCompression = 0;
    std::vector<Bytes> planes;
};

// Answers the whole file, or no bytes when it cannot be opened, which a caller cannot tell from an
// empty file.
inline Bytes ReadBytes(const std::string& path) {
    Bytes out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// Reads one channel's data into out, starting just after its compression field. An empty rectangle
// succeeds with nothing read, and a compression other than 0 is decoded as PackBits, past the
// table of row lengths. The channel's stored length is not known here; ParsePsd compares it with
// the bytes consumed.
inline bool DecodeData(CPsdInput* in, uint16_t compression, int64_t rows, int64_t rowBytes, Bytes* out) {
    out->resize(size_t(rows * rowBytes));
    if (rows * rowBytes == 0) return true;
    if (compression == 0) return in->Read(out->data(), rows * rowBytes);
    if (!ReadRowByteCounts(in, rows)) return false;
    CPackBitsReader r(in, in->Size(), rows * rowBytes);
    return r.Decode(out->data(), rows * rowBytes);
}

// Parses a file written by the program; failures are test failures.
inline ParsedPsd ParsePsd(const Bytes& file) {
    // The checks are EXPECT, as gtest's ASSERT needs a function that returns void. Parsing
    // therefore goes on after a failure, and the result may be partly filled.
    ParsedPsd p;
    CPsdInput in;
    in.OpenMemory(file.data(), file.size());
    EXPECT_TRUE(ReadPsdHeader(&in, &p.header));
    uint32_t colour = 0, resources = 0;
    EXPECT_TRUE(in.U32(&colour));
    in.Skip(colour);
    EXPECT_TRUE(in.U32(&resources));
    const int64_t resourcesEnd = in.Position() + resources;
    while (in.Position() < resourcesEnd) {
        ParsedResource r;
        uint8_t sig[4], n = 0;
        EXPECT_TRUE(in.Read(sig, 4) && IsResourceSignature(sig));
        in.U16(&r.id);
        in.Byte(&n);
        r.name.resize(n);
        if (n) in.Read(r.name.data(), n);
        // Padding follows the file position, so blocks are taken to start at even offsets.
        // Signature, id, length byte and "Resolution" make 4 + 2 + 1 + 10 = 17 bytes and one pad;
        // "TargetLayer" makes 18 and none.
        while (in.Position() & 1) {
            uint8_t pad;
            in.Byte(&pad);
            ++r.namePadding;
        }
        uint32_t size = 0;
        in.U32(&size);
        r.data.resize(size);
        if (size) in.Read(r.data.data(), size);
        if (size & 1) in.Skip(1);
        p.resources.push_back(r);
    }
    EXPECT_TRUE(in.U32(&p.layerSectionLength));
    const int64_t sectionEnd = in.Position() + p.layerSectionLength;
    // A zero length means no layer info follows, as in a flat document, and the layer fields keep
    // their defaults.
    if (p.layerSectionLength) {
        in.U32(&p.layerInfoLength);
        in.S16(&p.layerCount);
        for (int i = 0; i < std::abs(int(p.layerCount)); ++i) {
            ParsedLayer l;
            uint16_t channels = 0;
            in.S32(&l.top);
            in.S32(&l.left);
            in.S32(&l.bottom);
            in.S32(&l.right);
            in.U16(&channels);
            for (int c = 0; c < channels; ++c) {
                ParsedChannel ch;
                in.S16(&ch.id);
                in.U32(&ch.length);
                l.channels.push_back(ch);
            }
            char key[9] = {};
            in.Read(key, 8);
            // The eight bytes are the signature and then the blend key; the second half is kept.
            l.blendKey = std::string(key + 4, 4);
            in.Byte(&l.opacity);
            in.Byte(&l.clipping);
            in.Byte(&l.layerBits);
            uint8_t filler;
            in.Byte(&filler);
            in.U32(&l.extraLength);
            const int64_t extraEnd = in.Position() + l.extraLength;
            uint32_t mask = 0, ranges = 0;
            in.U32(&mask);
            in.Skip(mask);
            in.U32(&ranges);
            in.Skip(ranges);
            uint8_t n = 0;
            in.Byte(&n);
            // Rounds the length byte and name up to a multiple of 4: n = 3 gives 7 / 4 * 4 = 4, n
            // = 5 gives 9 / 4 * 4 = 8. The size is at least 4, so index 0 is there even for an
            // empty name.
            l.nameField.assign(size_t((1 + n + 3) / 4 * 4), 0);
            l.nameField[0] = n;
            in.Read(l.nameField.data() + 1, int64_t(l.nameField.size()) - 1);
            // A block's head takes 12 bytes: signature, key and length. Fewer bytes left over end
            // the loop and show up in the position check below.
            while (in.Position() + 12 <= extraEnd) {
                char head[8];
                uint32_t length = 0;
                in.Read(head, 8);
                in.U32(&length);
                EXPECT_EQ(std::string(head, 4), "8BIM");
                const int64_t blockEnd = in.Position() + length;
                l.blocks.emplace_back(std::string(head + 4, 4), length);
                if (std::string(head + 4, 4) == "luni") {
                    uint32_t count = 0;
                    in.U32(&count);
                    for (uint32_t i = 0; i < count; ++i) {
                        uint16_t u = 0;
                        in.U16(&u);
                        l.unicodeName += char16_t(u);
                    }
                }
                // Goes by the block's length, which passes the padding of a 'luni' block and the
                // contents of the others.
                in.Seek(blockEnd);
            }
            EXPECT_EQ(in.Position(), extraEnd) << "extra data of layer " << i;
            // Puts the next record at its proper start even when the check above has failed.
            in.Seek(extraEnd);
            p.layers.push_back(l);
        }
        for (ParsedLayer& l : p.layers) {
            for (ParsedChannel& c : l.channels) {
                // Taken before the compression field, because the channel length includes those
                // two bytes.
                const int64_t start = in.Position();
                in.U16(&c.compression);
                EXPECT_TRUE(DecodeData(&in, c.compression, l.bottom - l.top, l.right - l.left, &c.values));
                EXPECT_EQ(in.Position() - start, int64_t(c.length)) << "channel " << c.id << " length";
            }
        }
        // Passes over the pad byte and the global mask length that follow the channels.
        in.Seek(sectionEnd);
    }
    EXPECT_TRUE(in.U16(&p.mergedCompression));
    const int64_t rowBytes = PsdPlaneRowBytes(p.header);
    // In the merged image one table serves all planes and comes ahead of them, so it is read once
    // here: 4 channels of 10 rows have 40 entries.
    if (p.mergedCompression == 1) ReadRowByteCounts(&in, int64_t(p.header.channels) * p.header.height);
    for (int c = 0; c < p.header.channels; ++c) {
        Bytes plane(size_t(rowBytes * p.header.height));
        if (p.mergedCompression == 0) {
            EXPECT_TRUE(in.Read(plane.data(), int64_t(plane.size())));
        } else {
            // A new reader for each plane goes on from where the last one stopped; this works
            // because rows are packed separately, so a plane starts with a packet of its own.
            CPackBitsReader r(&in, in.Size(), int64_t(plane.size()));
            EXPECT_TRUE(r.Decode(plane.data(), int64_t(plane.size())));
        }
        p.planes.push_back(plane);
    }
    EXPECT_EQ(in.Left(), 0) << "bytes after the merged image";
    return p;
}

}  // namespace tavu::psd_test
