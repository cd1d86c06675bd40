/*
 * Turns a packed DIB into a QImage. The header is read and narrowed to the supported layouts, the
 * palette and pixel offsets are derived from it and checked against the block, and only then is
 * the image allocated and filled row by row. That order matters, because the copying loops do no
 * bounds checks of their own.
 */
#include "platform/dib_qimage.h"

#include <cstring>

#include "platform/dib_header.h"
#include "platform/memory_backstop.h"

namespace platform {

QImage DibToQImage(const uint8_t* data, size_t size) {
    DibInfoHeader h;
    if (!ReadDibInfoHeader(data, size, h)) return QImage();
    if (h.compression != kDibRgb || h.planes != 1 || h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return QImage();
    if (h.bitCount != 1 && h.bitCount != 8 && h.bitCount != 24 && h.bitCount != 32) return QImage();
    const int64_t width = h.width;
    const int64_t height = h.height < 0 ? -int64_t(h.height) : h.height;
    const bool bottomUp = h.height > 0;
    int64_t colours = 0;
    if (h.bitCount <= 8) {
        // A clrUsed of 0 stands for the full palette, 2 or 256 entries; more than the bit depth
        // can index is refused.
        colours = h.clrUsed != 0 ? h.clrUsed : (int64_t(1) << h.bitCount);
        if (colours > (int64_t(1) << h.bitCount)) return QImage();
    }
    const int64_t stride = DibRowStride(width, h.bitCount);
    // Palette entries take 4 bytes, so a 40-byte header with 256 colours puts the pixels at 40 +
    // 1024 = 1064.
    const int64_t bitsAt = int64_t(h.size) + colours * 4;
    // The side limits are tested first, which keeps stride * height within 2^42 and the sum clear
    // of overflow.
    if (width > 1 << 20 || height > 1 << 20 || bitsAt + stride * height > int64_t(size)) return QImage();

    QImage::Format format = h.bitCount == 1    ? QImage::Format_Mono
                            : h.bitCount == 8  ? QImage::Format_Indexed8
                            : h.bitCount == 24 ? QImage::Format_RGB32
                                               : QImage::Format_ARGB32;
    // The toolkit takes the pixels from the C heap, where operator new's backstop does not reach.
    if (!RoomForLargeBlock(size_t(width * height * 4))) return QImage();
    QImage image(int(width), int(height), format);
    if (image.isNull()) return QImage();
    if (h.bitCount <= 8) {
        // Filled to full length with black, so a pixel index beyond a short palette still finds an
        // entry.
        QList<QRgb> table(int(int64_t(1) << h.bitCount), qRgb(0, 0, 0));
        const uint8_t* pal = data + h.size;
        for (int64_t i = 0; i < colours; ++i)
            table[int(i)] = qRgb(pal[i * 4 + 2], pal[i * 4 + 1], pal[i * 4]);
        image.setColorTable(table);
    }
    const uint8_t* bits = data + bitsAt;
    for (int64_t y = 0; y < height; ++y) {
        // QImage rows run top-down: in a bottom-up DIB of 3 rows, y = 0 reads stored row 2.
        const uint8_t* in = bits + (bottomUp ? height - 1 - y : y) * stride;
        uchar* out = image.scanLine(int(y));
        if (h.bitCount <= 8) {
            std::memcpy(out, in, size_t(h.bitCount == 1 ? (width + 7) / 8 : width));
        } else {
            QRgb* px = reinterpret_cast<QRgb*>(out);
            const int step = h.bitCount / 8;
            for (int64_t x = 0; x < width; ++x, in += step)
                px[x] = qRgba(in[2], in[1], in[0], step == 4 ? in[3] : 255);
        }
    }
    return image;
}

}  // namespace platform
