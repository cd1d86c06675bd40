#!/usr/bin/env python3
"""Pictures of every form the picture readers open, written by Pillow (and by hand where Pillow
writes no such file), for the open weighing table.

    open_pictures.py PATH:WIDTH:HEIGHT ...

The file's folder is made when missing, and the stem of its name says what it holds: the form ("png", "tif", "bmp",
"tga", "jpg", "hdr", "psd" by its extension) and the kind of picture ("grey", "grey16", "greyalpha",
"rgb", "rgba", "palette", "bits", "nibbles", "topdown", "progressive"). A stem ending in "-half"
leaves the lower half of the page blank: white, or transparent where the picture has alpha.
"""
import functools
import os
import struct
import sys

from PIL import Image, ImageOps


@functools.lru_cache(maxsize=None)
def grey(w, h):
    # A ramp kept off pure white, so that every tile of a full page holds ink; made once a size, as
    # the files of one size share it (callers copy it before they change it).
    ramp = Image.linear_gradient("L").resize((w, h))
    across = Image.linear_gradient("L").rotate(90).resize((w, h))
    mixed = Image.blend(ramp, across, 0.5)
    return mixed.point(lambda v: 30 + v * 190 // 255)


@functools.lru_cache(maxsize=None)
def rgb(w, h):
    ramp = grey(w, h)
    return Image.merge("RGB", (ramp, ramp.rotate(180), Image.radial_gradient("L").resize((w, h))))


def blank_lower_half(picture, value):
    w, h = picture.size
    picture.paste(value, (0, h // 2, w, h))
    return picture


@functools.lru_cache(maxsize=None)
def picture(kind, w, h, half):
    """The picture of a kind, made once: several files hold the same one."""
    if kind in ("grey", "grey16"):
        if kind == "grey16":
            return picture("grey", w, h, half).convert("I").point(lambda v: v * 257)
        return blank_lower_half(grey(w, h).copy(), 255) if half else grey(w, h)
    if kind == "bits":
        return picture("grey", w, h, half).convert("1")
    if kind == "nibbles":
        return picture("grey", w, h, half).quantize(16)
    if kind == "greyalpha":
        p = picture("grey", w, h, half)
        alpha = Image.new("L", (w, h), 255)
        if half:
            p = blank_lower_half(p.copy(), 0)
            blank_lower_half(alpha, 0)
        return Image.merge("LA", (p, alpha))
    p = rgb(w, h)
    if kind == "palette":
        return (blank_lower_half(p.copy(), (255, 255, 255)) if half else p).quantize(64)
    if kind == "rgba":
        p = p.copy()
        p.putalpha(255)
        return blank_lower_half(p, (0, 0, 0, 0)) if half else p
    return blank_lower_half(p.copy(), (255, 255, 255)) if half else p


def write_bmp_nibbles(p, path):
    """A 4-bit BMP: Pillow writes none."""
    w, h = p.size
    stride = ((w + 1) // 2 + 3) // 4 * 4
    palette = p.getpalette()[: 16 * 3]
    palette += [0] * (16 * 3 - len(palette))
    packed = p.tobytes("raw", "P;4")
    row = (w + 1) // 2
    pad = bytes(stride - row)
    rows = [packed[y * row : (y + 1) * row] + pad for y in range(h - 1, -1, -1)]
    table = b"".join(bytes((palette[3 * i + 2], palette[3 * i + 1], palette[3 * i], 0)) for i in range(16))
    offset = 14 + 40 + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + stride * h, 0, 0, offset))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, stride * h, 23622, 23622, 16, 16))
        f.write(table)
        f.write(b"".join(rows))


def write_bmp_top_down(p, path):
    """A 24-bit BMP whose rows run top row first (a negative height)."""
    w, h = p.size
    stride = (w * 3 + 3) // 4 * 4
    pixels = p.tobytes("raw", "BGR")
    pad = bytes(stride - w * 3)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 54 + stride * h, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, w, -h, 1, 24, 0, stride * h, 23622, 23622, 0, 0))
        for y in range(h):
            f.write(pixels[y * w * 3 : (y + 1) * w * 3] + pad)


def write_hdr(p, path):
    """A Radiance picture of run-length coded scanlines, the colours as mantissas of one exponent."""
    w, h = p.size
    r, g, b = (band.tobytes() for band in p.split())
    exponent = bytes([128]) * (w * h)
    with open(path, "wb") as f:
        f.write(b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %d +X %d\n" % (h, w))
        for y in range(h):
            f.write(bytes((2, 2, w >> 8, w & 255)))
            for channel in (r, g, b, exponent):
                row = channel[y * w : (y + 1) * w]
                for x in range(0, w, 128):
                    chunk = row[x : x + 128]
                    f.write(bytes((len(chunk),)) + chunk)


def write_psd(p, path):
    """A PSD file of the merged picture only, without layers: RGB, grey or bitmap, uncompressed."""
    w, h = p.size
    if p.mode == "1":
        # Bitmap mode stores ink as 1.
        mode, depth, planes = 0, 1, [ImageOps.invert(p.convert("L")).convert("1").tobytes()]
    elif p.mode == "L":
        mode, depth, planes = 1, 8, [p.tobytes()]
    else:
        mode, depth, planes = 3, 8, [band.tobytes() for band in p.convert("RGB").split()]
    with open(path, "wb") as f:
        f.write(b"8BPS" + struct.pack(">H6xHIIHH", 1, len(planes), h, w, depth, mode))
        f.write(struct.pack(">III", 0, 0, 0))
        f.write(struct.pack(">H", 0))
        for plane in planes:
            f.write(plane)


def main():
    pictures = []
    for argument in sys.argv[1:]:
        path, w, h = argument.rsplit(":", 2)
        pictures.append((int(w), int(h), path))
    # A size at a time: its pictures are made once and let go before the next size's.
    size = None
    for w, h, path in sorted(pictures):
        if (w, h) != size:
            for made in (grey, rgb, picture):
                made.cache_clear()
            size = (w, h)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        stem, ext = os.path.basename(path).rsplit(".", 1)
        half = stem.endswith("-half")
        kind = stem.split("-")[0]
        p = picture("rgb" if kind in ("topdown", "progressive") else kind, w, h, half)
        if ext == "bmp" and kind == "nibbles":
            write_bmp_nibbles(p, path)
        elif ext == "bmp" and kind == "topdown":
            write_bmp_top_down(p, path)
        elif ext == "hdr":
            write_hdr(p, path)
        elif ext == "psd":
            write_psd(p, path)
        elif ext == "jpg":
            p.save(path, quality=90, progressive=kind.startswith("progressive"))
        elif ext == "tif":
            p.save(path, compression="raw", dpi=(600, 600))
        else:
            p.save(path)


if __name__ == "__main__":
    main()
