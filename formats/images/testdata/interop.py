#!/usr/bin/env python3
"""Independent readers and writers for the picture formats' interoperability tests.

  interop.py read-pil FILE OUT   FILE as Pillow reads it, into OUT
  interop.py read-im FILE OUT    FILE as ImageMagick reads it, into OUT
  interop.py make CASE FILE      writes FILE (a picture of the case, made by Pillow, ImageMagick or
                                 by hand) and FILE.expect: what a reader must give, or "refuse"
  interop.py cases               lists the cases, one a line: CASE EXTENSION TOLERANCE

OUT and FILE.expect hold "WIDTH HEIGHT\\n" and the pixels as red, green, blue, alpha bytes, rows top
first. Pillow and ImageMagick are Debian's (python3-pil, imagemagick).
"""
import io
import os
import struct
import subprocess
import sys

from PIL import Image

CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"
W, H = 37, 23


def save_rgba(image, path):
    image = image.convert("RGBA")
    with open(path, "wb") as f:
        f.write(b"%d %d\n" % image.size)
        f.write(image.tobytes())


def read_im(path, out):
    size = subprocess.run([CONVERT, path, "-format", "%w %h", "info:"], check=True,
                          capture_output=True).stdout.split()
    raw = subprocess.run([CONVERT, path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    with open(out, "wb") as f:
        f.write(b"%s %s\n" % (size[0], size[1]))
        f.write(raw)


def picture(mode="RGBA"):
    """A gradient with a few transparent and half-transparent pixels."""
    image = Image.new("RGBA", (W, H))
    for y in range(H):
        for x in range(W):
            alpha = 0 if (x + y) % 11 == 0 else 128 if (x * y) % 7 == 3 else 255
            image.putpixel((x, y), (x * 7 % 256, y * 11 % 256, (x * y) % 256, alpha))
    return image if mode == "RGBA" else image.convert(mode)


def expect(path, image):
    save_rgba(image, path + ".expect")


def refuse(path):
    with open(path + ".expect", "w") as f:
        f.write("refuse")


def convert(source, args, path):
    """ImageMagick's conversion of the source; a last argument ending in ":" names the format."""
    tmp = path + ".src.png"
    source.save(tmp)
    target = path
    if args and args[-1].endswith(":"):
        target = args[-1] + path
        args = args[:-1]
    subprocess.run([CONVERT, tmp] + args + [target], check=True)
    os.remove(tmp)


def tiff_strips(path, strips):
    """An uncompressed little-endian RGB TIFF, directory after the header, rows in several strips."""
    image = picture("RGB")
    rows_per_strip = (H + strips - 1) // strips
    data = image.tobytes()
    row = W * 3
    entries = 12
    ifd_size = 2 + entries * 12 + 4
    bits_at = 8 + ifd_size
    offsets_at = bits_at + 6
    counts_at = offsets_at + 4 * strips
    pixels_at = counts_at + 4 * strips
    offsets, counts, chunks, at = [], [], [], pixels_at
    for s in range(strips):
        chunk = data[s * rows_per_strip * row:(s + 1) * rows_per_strip * row]
        offsets.append(at)
        counts.append(len(chunk))
        chunks.append(chunk)
        at += len(chunk)
    tags = [(256, 4, 1, W), (257, 4, 1, H), (258, 3, 3, bits_at), (259, 3, 1, 1), (262, 3, 1, 2),
            (273, 4, strips, offsets_at), (277, 3, 1, 3), (278, 3, 1, rows_per_strip),
            (279, 4, strips, counts_at), (282, 4, 1, 0), (283, 4, 1, 0), (284, 3, 1, 1)]
    tags = [t for t in tags if t[0] not in (282, 283)]
    out = io.BytesIO()
    out.write(b"II*\x00" + struct.pack("<I", 8))
    out.write(struct.pack("<H", len(tags)))
    ifd_size = 2 + len(tags) * 12 + 4
    for tag, kind, count, value in tags:
        out.write(struct.pack("<HHII", tag, kind, count, value))
    out.write(struct.pack("<I", 0))
    out.write(b"\x00" * (bits_at - out.tell()))
    out.write(struct.pack("<HHH", 8, 8, 8))
    out.write(struct.pack("<%dI" % strips, *offsets))
    out.write(struct.pack("<%dI" % strips, *counts))
    for chunk in chunks:
        out.write(chunk)
    with open(path, "wb") as f:
        f.write(out.getvalue())
    expect(path, image)


def bmp_top_down(path):
    """A 24-bit file of Pillow's with its height negated and its rows reversed."""
    image = picture("RGB")
    buffer = io.BytesIO()
    image.save(buffer, "BMP")
    data = bytearray(buffer.getvalue())
    offset = struct.unpack_from("<I", data, 10)[0]
    stride = (W * 3 + 3) // 4 * 4
    rows = [bytes(data[offset + i * stride:offset + (i + 1) * stride]) for i in range(H)]
    data[offset:offset + H * stride] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -H)
    with open(path, "wb") as f:
        f.write(data)
    expect(path, image)


def bmp_v4(path):
    """A 32-bit file with the 108-byte header whose masks put red in the lowest byte."""
    image = picture("RGBA")
    header = struct.pack("<IiiHHIIiiII", 108, W, H, 1, 32, 3, W * H * 4, 2835, 2835, 0, 0)
    header += struct.pack("<IIII", 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)
    header += b"BGRs" + b"\x00" * 48
    rows = []
    for y in reversed(range(H)):
        rows.append(b"".join(struct.pack("<BBBB", *image.getpixel((x, y))) for x in range(W)))
    pixels = b"".join(rows)
    data = b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(data + header + pixels)
    expect(path, opaque(image))


def opaque_palette(colours=256):
    return picture("RGB").quantize(colours)


# CASE: (EXTENSION, TOLERANCE, maker)
def cases():
    def pil(mode, fmt, expected=None, **options):
        def make(path):
            image = picture(mode) if not callable(mode) else mode()
            image.save(path, fmt, **options)
            expect(path, expected(image) if expected else Image.open(path))
        return make

    def im(args, source=lambda: picture("RGB"), expected=None):
        def make(path):
            image = source()
            convert(image, args, path)
            expect(path, expected(image) if expected else image)
        return make

    def im_as_pillow_reads(args, source):
        # ImageMagick 6.9 stores the rows of a TGA in the order opposite to the origin it declares;
        # the file's own header (as Pillow reads it) decides.
        def make(path):
            convert(source(), args, path)
            expect(path, Image.open(path))
        return make

    def refused(maker):
        def make(path):
            maker(path)
            refuse(path)
        return make

    def palette_trns():
        image = opaque_palette(16)
        image.info["transparency"] = 3
        return image

    return {
        # PNG
        "png_rgba": (".png", 0, pil("RGBA", "PNG")),
        "png_palette_trns": (".png", 0, pil(palette_trns, "PNG", lambda i: i.convert("RGBA"), transparency=3)),
        "png_palette_4bit": (".png", 0, pil(lambda: opaque_palette(16), "PNG", bits=4)),
        "png_grey_alpha": (".png", 0, pil("LA", "PNG")),
        "png_1bit": (".png", 0, pil("1", "PNG")),
        "png_16bit": (".png", 1, im(["-depth", "16", "png48:"], expected=lambda i: i)),
        "png_interlaced": (".png", 0, im(["-interlace", "PNG"], source=lambda: picture("RGBA"))),
        # BMP
        "bmp_40_pil": (".bmp", 0, pil("RGB", "BMP")),
        "bmp_40_palette": (".bmp", 0, pil(lambda: opaque_palette(), "BMP")),
        "bmp_40_1bit": (".bmp", 0, pil("1", "BMP")),
        "bmp_40_im": (".bmp", 0, im(["-alpha", "off", "-type", "TrueColor", "BMP3:"], expected=lambda i: i)),
        "bmp_108": (".bmp", 0, bmp_v4),
        "bmp_124": (".bmp", 0, im(["-type", "TrueColorAlpha", "BMP:"], source=lambda: picture("RGBA"),
                                  expected=lambda i: opaque(i))),
        "bmp_4bit": (".bmp", 0, im(["-type", "Palette", "-colors", "16", "BMP3:"],
                                   source=lambda: opaque_palette(16).convert("RGB"))),
        "bmp_rle8": (".bmp", 0, im(["-type", "Palette", "-compress", "RLE", "BMP3:"],
                                   source=lambda: opaque_palette(64).convert("RGB"))),
        "bmp_top_down": (".bmp", 0, bmp_top_down),
        # TIFF
        "tif_pil_rgb": (".tif", 0, pil("RGB", "TIFF")),
        "tif_pil_grey": (".tif", 0, pil("L", "TIFF")),
        "tif_pil_1bit": (".tif", 0, pil("1", "TIFF")),
        "tif_strips": (".tif", 0, lambda path: tiff_strips(path, 4)),
        "tif_lzw": (".tif", 0, refused(pil("RGB", "TIFF", compression="tiff_lzw"))),
        "tif_packbits": (".tif", 0, refused(pil("RGB", "TIFF", compression="packbits"))),
        "tif_im": (".tif", 0, refused(im([], expected=lambda i: i))),
        # TGA: every image type, raw and run-length
        "tga_type1_mapped": (".tga", 0, pil(lambda: opaque_palette(), "TGA")),
        "tga_type2_rgb": (".tga", 0, pil("RGB", "TGA")),
        "tga_type2_rgba": (".tga", 0, pil("RGBA", "TGA")),
        "tga_type3_grey": (".tga", 0, pil("L", "TGA")),
        "tga_type3_grey_alpha": (".tga", 0, pil("LA", "TGA")),
        "tga_type9_mapped_rle": (".tga", 0, pil(lambda: opaque_palette(), "TGA", compression="tga_rle")),
        "tga_type10_rle": (".tga", 0, pil("RGBA", "TGA", compression="tga_rle")),
        "tga_type11_grey_rle": (".tga", 0, pil("L", "TGA", compression="tga_rle")),
        "tga_im": (".tga", 0, im_as_pillow_reads([], source=lambda: picture("RGBA"))),
        # JPEG
        "jpg_baseline": (".jpg", 0, pil("RGB", "JPEG", quality=90)),
        "jpg_progressive": (".jpg", 0, pil("RGB", "JPEG", quality=90, progressive=True)),
        "jpg_grey": (".jpg", 0, pil("L", "JPEG")),
        "jpg_cmyk": (".jpg", 2, pil("CMYK", "JPEG")),
    }


def opaque(image):
    rgba = image.convert("RGBA")
    rgba.putalpha(255)
    return rgba


def main(argv):
    if argv[1] == "read-pil":
        save_rgba(Image.open(argv[2]), argv[3])
    elif argv[1] == "read-im":
        read_im(argv[2], argv[3])
    elif argv[1] == "cases":
        for name, (ext, tolerance, _) in cases().items():
            print(name, ext, tolerance)
    elif argv[1] == "make":
        cases()[argv[2]][2](argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
