/*
 * Reads PSD files into plain images without building a document. The path versions open the file
 * and hand the input to their From counterparts. Both merged-image loaders go through
 * OpenMergedImage, which settles header, size, data length and memory before an image is resized,
 * and then take the rows plane by plane in a lambda. The thumbnail reader walks the image
 * resources instead and does not touch the merged image.
 */
#include "formats/images/psd_probe.h"

#include <algorithm>
#include <vector>

#include "formats/images/picture_failure.h"
#include "formats/images/picture_memory.h"
#include "formats/images/psd_input.h"
#include "formats/images/psd_merged.h"
#include "image/picture_limits.h"

namespace tavu {

namespace {

// The thumbnail record ahead of the thumbnail's data.
constexpr uint32_t kThumbnailHeaderSize = 28;

// A header that could be read is not enough: the signature is a separate flag, so both must hold
// before a probe uses the fields.
bool ReadHeaderOf(const std::string& path, TPsdHeader* header) {
    CPsdInput in;
    return in.Open(path) && ReadPsdHeader(&in, header) && header->signature;
}

// Every reader of a plain image refuses, before allocating, what the use in force may not take
// (image/picture_limits.h), never more than a picture object may be, the reason naming the use; and
// once the data are known to be there, an image of bitsPerPixel (0: the file's own depth) whose
// reading would hold more than such a picture may take or the program can still have, the reason
// noted (document/picture_weight.h). A size outside what the format allows was refused with the
// header.
EPsdError OpenMergedImage(CPsdInput* in, TPsdHeader* header, uint8_t* palette, int bitsPerPixel) {
    // The handler does nothing, because the merged image needs none of the resources.
    EPsdError error = ReadPsdStart(in, header, palette, [](uint16_t, uint32_t) {});
    if (error != EPsdError::kNone) return error;
    CPictureUseScope largest(EPictureUse::kObjectImage);
    // The size is judged before the data are looked at, so a 30000 x 30000 file with hardly any
    // bytes is reported as too large for its use and not as damaged.
    if (!IsPictureSizeAllowed(header->width, header->height)) {
        SetPictureFailure("PSD: " + PictureSizeRefusal(header->width, header->height));
        return EPsdError::kTooLargeForUse;
    }
    uint32_t length;
    int64_t end;
    // The order matters: the first call sets end, the seek moves to the merged image, and the
    // caller later reads on from that position.
    if (!ReadLayerSectionLength(in, &length, &end) || !in->Seek(end) || !MergedImageFits(*in, *header))
        return EPsdError::kDamaged;
    // The 32-bit loader passes 32, since its image has that depth whatever the file holds; the
    // mono loader passes 0.
    const int bits = bitsPerPixel ? bitsPerPixel : PsdMergedDepth(*header);
    return AllowPictureHold({header->width, header->height, bits, false, 0}) ? EPsdError::kNone
                                                                             : EPsdError::kTooMuchMemory;
}

// Returns false so that a caller can store the reason and leave in one statement; error may be
// null.
bool Fail(EPsdError* error, EPsdError value) {
    if (error) *error = value;
    return false;
}

}  // namespace

bool IsPsdGreyscale(const std::string& path) {
    TPsdHeader header;
    return ReadHeaderOf(path, &header) && header.mode == kPsdModeGrey;
}

bool ProbePsdDepth(const std::string& path, int32_t* depth) {
    TPsdHeader header;
    // On failure *depth keeps the caller's value.
    if (!ReadHeaderOf(path, &header)) return false;
    *depth = PsdMergedDepth(header);
    return true;
}

bool LoadPsdComposite32(const std::string& path, CImage32* image, EPsdError* error) {
    CPsdInput in;
    if (!in.Open(path)) return Fail(error, EPsdError::kCannotOpen);
    return LoadPsdComposite32From(&in, image, error);
}

bool LoadPsdComposite32From(CPsdInput* in, CImage32* image, EPsdError* error) {
    TPsdHeader header;
    uint8_t palette[kPsdPaletteSize];
    const EPsdError opened = OpenMergedImage(in, &header, palette, 32);
    if (opened != EPsdError::kNone) return Fail(error, opened);
    const int32_t w = header.width;
    if (!image->Resize(w, header.height)) return Fail(error, EPsdError::kNoMemory);
    // Later steps rely on this fill: bitmap rows write only the ink pixels, and a three-plane RGB
    // file gets its alpha of 255 from here, because each plane replaces only its own byte.
    image->Fill(0xFFFFFFFFu);
    const bool bitmap = header.mode == kPsdModeBitmap;
    // Greyscale with more channels takes the last two branches instead, where plane 1 becomes the
    // alpha and later planes are dropped.
    const bool greyOne = header.mode == kPsdModeGrey && header.channels == 1;
    const EPsdError read = ReadPsdMergedImage(
        in, header,
        [&](int32_t plane, int32_t y, const uint8_t* row) {
            uint32_t* out = image->GetPixelPtr(0, y);
            if (bitmap) {
                if (plane != 0) return;
                // The leftmost pixel is the highest bit of a byte: x = 10 reads byte 1 shifted
                // right by 5.
                for (int32_t x = 0; x < w; ++x)
                    if ((row[x >> 3] >> (7 - (x & 7))) & 1) out[x] = 0xFF000000u;
            } else if (greyOne) {
                // The multiplication copies the level into all three colour bytes: 0x40 becomes
                // 0x404040.
                for (int32_t x = 0; x < w; ++x) out[x] = 0xFF000000u | uint32_t(row[x]) * 0x010101u;
            } else if (header.mode == kPsdModeRgb) {
                if (plane > 3) return;
                // Planes 0, 1 and 2 go to shifts 16, 8 and 0. Plane 1, for example, has keep =
                // 0xFFFF00FF, so the other three bytes survive.
                const int shift = plane == 3 ? 24 : 16 - plane * 8;
                const uint32_t keep = ~(0xFFu << shift);
                for (int32_t x = 0; x < w; ++x) out[x] = (out[x] & keep) | uint32_t(row[x]) << shift;
                // The transparency comes last: the colours above it were matted on white.
                if (plane == 3)
                    for (int32_t x = 0; x < w; ++x) out[x] = UnmattePixelFromWhite(out[x]);
            } else if (header.mode == kPsdModeIndexed) {
                if (plane != 0) return;
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t v = row[x];
                    // The palette holds 256 reds, then 256 greens, then 256 blues: index 4 takes
                    // bytes 4, 260 and 516.
                    out[x] = 0xFF000000u | uint32_t(palette[v]) << 16 | uint32_t(palette[256 + v]) << 8 |
                             palette[512 + v];
                }
            } else if (plane == 0) {
                for (int32_t x = 0; x < w; ++x) out[x] = (out[x] & 0xFF000000u) | uint32_t(row[x]) * 0x010101u;
            } else if (plane == 1) {
                for (int32_t x = 0; x < w; ++x) out[x] = (out[x] & 0x00FFFFFFu) | uint32_t(row[x]) << 24;
            }
        },
        nullptr);
    // Rows are stored as they arrive, so after a failure here the image is already resized and may
    // be partly filled.
    if (read != EPsdError::kNone) return Fail(error, read);
    if (error) *error = EPsdError::kNone;
    return true;
}

bool LoadPsdMono(const std::string& path, CImage8* grey, CImage1* bits, EPsdError* error) {
    CPsdInput in;
    if (!in.Open(path)) return Fail(error, EPsdError::kCannotOpen);
    return LoadPsdMonoFrom(&in, grey, bits, error);
}

bool LoadPsdMonoFrom(CPsdInput* in, CImage8* grey, CImage1* bits, EPsdError* error) {
    TPsdHeader header;
    uint8_t palette[kPsdPaletteSize];
    const EPsdError opened = OpenMergedImage(in, &header, palette, 0);
    if (opened != EPsdError::kNone) return Fail(error, opened);
    const bool bitmap = header.mode == kPsdModeBitmap;
    // Checked after the limits, so an oversized RGB file gets the size reason first. A greyscale
    // file with an alpha plane is refused here too, under the same error.
    if (header.channels != 1 || (!bitmap && header.mode != kPsdModeGrey)) return Fail(error, EPsdError::kColourMode);
    const int32_t w = header.width, h = header.height;
    // Either pointer may be null. Both given images are resized, including the one whose depth the
    // file does not have.
    if ((grey && !grey->Resize(w, h)) || (bits && !bits->Resize(w, h))) return Fail(error, EPsdError::kNoMemory);
    // At most one of these two is set. If the caller gave no image of the file's depth, both are
    // null: the rows are still read and checked, but dropped, and the result is true.
    CImage8* greyOut = bitmap ? nullptr : grey;
    CImage1* bitsOut = bitmap ? bits : nullptr;
    const int32_t rowBytes = int32_t(PsdPlaneRowBytes(header));
    // The last byte of a bitmap row keeps only the bits inside the image.
    const uint8_t lastMask = uint8_t(0xFFu >> (7 - ((w - 1) & 7)));
    const EPsdError read = ReadPsdMergedImage(
        in, header,
        [&](int32_t, int32_t y, const uint8_t* row) {
            if (greyOut) {
                uint8_t* out = greyOut->GetPixelPtr(0, y);
                for (int32_t x = 0; x < w; ++x) out[x] = uint8_t(255 - row[x]);
            } else if (bitsOut) {
                for (int32_t i = 0; i < rowBytes; ++i) {
                    // The file keeps the leftmost pixel in the highest bit, the bit image in the
                    // lowest, so the mask must be applied after the reversal.
                    uint8_t b = ReversedBitOrder(row[i]);
                    // For a width of 10 the mask is 0xFF >> 6 = 3, which keeps pixels 8 and 9.
                    if (i == rowBytes - 1) b &= lastMask;
                    bitsOut->SetByte(i * 8, y, b);
                }
            }
        },
        nullptr);
    if (read != EPsdError::kNone) return Fail(error, read);
    if (error) *error = EPsdError::kNone;
    return true;
}

bool ReadPsdThumbnail(const std::string& path, CImage32* image, int32_t* width, int32_t* height,
                      TPsdThumbnailDecoder decoder) {
    CPsdInput in;
    if (!in.Open(path)) return false;
    return ReadPsdThumbnailFrom(&in, image, width, height, decoder);
}

bool ReadPsdThumbnailFrom(CPsdInput* in, CImage32* image, int32_t* width, int32_t* height,
                          TPsdThumbnailDecoder decoder) {
    TPsdHeader header;
    if (!ReadPsdHeader(in, &header)) return false;
    *width = header.width;
    *height = header.height;
    // Width and height are already handed out by now, so the caller has them even when the answer
    // is false.
    if (!header.signature) return false;
    uint32_t colourLength;
    // Steps over the colour mode data, which begin with their own length, to reach the resources.
    if (!in->U32(&colourLength) || !in->Skip(colourLength)) return false;
    bool filled = false;
    std::vector<uint8_t> data;
    // A return inside the handler passes over one resource and lets the scan go on.
    ScanPsdResources(in, [&](uint16_t id, uint32_t size) {
        if (id != kPsdResourceThumbnail || size < kThumbnailHeaderSize) return;
        uint8_t record[kThumbnailHeaderSize];
        if (!in->Read(record, kThumbnailHeaderSize)) return;
        const uint32_t format = LoadBe32(record);
        // The cast makes values from 2^31 up negative, so the test for less than 1 rejects them,
        // and the products below then stay within 64 bits.
        const int64_t w = int32_t(LoadBe32(record + 4)), h = int32_t(LoadBe32(record + 8));
        const int64_t rowBytes = LoadBe32(record + 12);
        const int64_t packed = LoadBe32(record + 20);
        // Not negative, as smaller resources were passed over above. The last raw row may lack its
        // padding: 3 x 2 pixels at 12 bytes a row need 12 + 9 = 21 bytes.
        const int64_t available = int64_t(size) - kThumbnailHeaderSize;
        if (format == 0) {
            // Rows of blue, green, red; a block too short for the rows it declares is passed over,
            // and so is one whose picture a preview may not take beside its bytes.
            if (w < 1 || h < 1 || rowBytes < w * 3 || (h - 1) * rowBytes + w * 3 > available) return;
            CPictureUseScope preview(EPictureUse::kPreview);
            if (!IsPictureSizeAllowed(w, h) || !PictureHoldRefusal({w, h, 32, false, available}).empty()) return;
            data.resize(size_t(available));
            if (!in->Read(data.data(), available) || !image->Resize(int32_t(w), int32_t(h))) return;
            for (int64_t y = 0; y < h; ++y) {
                // Rows start rowBytes apart, which skips any padding after the w * 3 colour bytes.
                const uint8_t* p = data.data() + y * rowBytes;
                for (int64_t x = 0; x < w; ++x, p += 3)
                    image->SetPixelFast(int32_t(x), int32_t(y), 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
            }
            filled = true;
        } else if (format == 1 && decoder) {
            // The declared length must lie within the resource before it sizes the buffer.
            if (packed < 1 || packed > available) return;
            data.resize(size_t(packed));
            if (!in->Read(data.data(), packed)) return;
            filled = decoder(image, data.data(), int32_t(packed));
        }
    });
    return filled;
}

}  // namespace tavu
