"""Writes the hostile seed inputs of the picture readers' fuzz targets: small files that declare
pictures far larger than they hold. The tests build the same files themselves
(formats/images/hostile_pictures_test.cpp). Run from the project root with Debian's Python."""
import io
import os
import struct
import sys
import zlib

from PIL import Image


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rle8_dib(width, height, runs):
    """A run-length 8-bit bitmap (no file header): a grey palette, the runs, the end of the bitmap."""
    stream = b"".join(struct.pack("<BB", 255, 1) for _ in range(runs)) + b"\x00\x01"
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(stream), 2835, 2835, 256, 0)
    palette = b"".join(struct.pack("<I", i * 0x010101) for i in range(256))
    return header + palette + stream


def bmp_file(dib):
    offset = 14 + 40 + 256 * 4
    return b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, offset) + dib


def aliased_tiff(side):
    """An 8-bit TIFF of side x side whose one-row strips all point at the same row of bytes."""
    entries = 8
    array_at = 8 + 2 + entries * 12 + 4
    pixels_at = array_at + 4 * side
    tags = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
            (273, 4, side, array_at), (277, 3, 1, 1), (278, 4, 1, 1)]
    out = b"II*\x00" + struct.pack("<IH", 8, entries)
    out += b"".join(struct.pack("<HHII", *t) for t in tags) + struct.pack("<I", 0)
    out += struct.pack("<%dI" % side, *([pixels_at] * side))
    return out + bytes((i * 7) & 255 for i in range(side))


def png_chunk(kind, data, declared=None):
    crc = zlib.crc32(kind + data)
    return struct.pack(">I", len(data) if declared is None else declared) + kind + data + struct.pack(">I", crc)


def lying_png(text_first):
    """1 x 1 RGB whose text chunk declares 2 GB and holds nothing, after or before the image data."""
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
    data = png_chunk(b"IDAT", zlib.compress(b"\x00\x12\x34\x56"))
    text = png_chunk(b"tEXt", b"a\x00", 0x7FFFFFF0)[:-4]
    body = header + (text + data if text_first else data + text)
    return b"\x89PNG\r\n\x1a\n" + body


def flat_hdr(width, height, lines):
    """A Radiance header of width x height and its first scanlines, each one run per 127 pixels."""
    line = bytes([2, 2, width >> 8, width & 255])
    for channel in range(4):
        left = width
        while left > 0:
            n = min(left, 127)
            line += bytes([128 + n, 128 if channel == 3 else 100])
            left -= n
    head = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %d +X %d\n" % (height, width)
    return head.encode() + line * lines


def truncated_jpeg():
    """A 64 x 64 grey JPEG with fitted Huffman tables, its frame saying 8000 x 8000, cut to 234 bytes."""
    image = Image.linear_gradient("L").resize((64, 64))
    buffer = io.BytesIO()
    image.save(buffer, "JPEG", quality=50, optimize=True)
    data = bytearray(buffer.getvalue())
    at = data.index(b"\xff\xc0")
    struct.pack_into(">HH", data, at + 5, 8000, 8000)
    return bytes(data[:234])


class JpegBits:
    """Bits from the most significant down, a zero stuffed after every 0xFF byte, ones at the end."""

    def __init__(self):
        self.out = bytearray()
        self.byte = 0
        self.filled = 0

    def put(self, value, bits):
        for i in range(bits - 1, -1, -1):
            self.byte = self.byte << 1 | (value >> i) & 1
            self.filled += 1
            if self.filled == 8:
                self.out.append(self.byte)
                if self.byte == 0xFF:
                    self.out.append(0)
                self.byte = 0
                self.filled = 0

    def flush(self):
        while self.filled:
            self.put(1, 1)
        return bytes(self.out)


def many_scan_jpeg(width, height, scans):
    """A grey progressive JPEG whose first scan gives each block its mean in a bit and whose every
    further scan refines the other 63 coefficients of all blocks, ending them in end-of-band runs."""
    out = b"\xff\xd8\xff\xdb" + struct.pack(">HB", 67, 0) + b"\x01" * 64
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    out += b"\xff\xc4" + struct.pack(">H", 52) + b"\x00\x01" + b"\x00" * 15 + b"\x00"
    out += b"\x10" + bytes([0, 0, 0, 15]) + b"\x00" * 12 + bytes(n << 4 for n in range(15))
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = JpegBits()
    for _ in range(blocks):
        bits.put(0, 1)
    out += b"\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00" + bits.flush()
    for _ in range(1, scans):
        bits = JpegBits()
        left = blocks
        while left > 0:
            run = min(left, 32767)
            n = run.bit_length() - 1
            bits.put(n, 4)
            bits.put(run - (1 << n), n)
            left -= run
        out += b"\xff\xda\x00\x08\x01\x01\x00\x01\x3f\x10" + bits.flush()
    return out + b"\xff\xd9"


def huge_layer_psd(layers):
    """A 64 x 64 RGB PSD whose layer records each declare 30000 x 30000 pixels and hold no data."""
    record = struct.pack(">iiiiH", 0, 0, 30000, 30000, 0) + b"8BIMnorm" + bytes([255, 0, 8, 0])
    record += struct.pack(">I", 0)
    info = struct.pack(">H", layers) + record * layers
    if len(info) % 2:
        info += b"\x00"
    head = b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, 64, 64, 8, 3) + struct.pack(">II", 0, 0)
    section = struct.pack(">II", len(info) + 8, len(info)) + info + struct.pack(">I", 0)
    return head + section + b"\x00\x00" + b"\x80" * (64 * 64 * 3)


def packed_run(width, value):
    """A row of width bytes of one value in PackBits: runs of 128 (and one shorter) in two bytes each."""
    out = b""
    while width > 0:
        n = min(width, 128)
        out += bytes([0 if n == 1 else 257 - n, value])
        width -= n
    return out


def packed_channel(width, height, value):
    row = packed_run(width, value)
    return b"\x00\x01" + struct.pack(">H", len(row)) * height + row * height


def layers_psd(mode, channels, layers):
    """A 64 x 64 PSD of the mode whose layers are (top, left, bottom, right, ids, value), each channel
    of one value in PackBits, with a raw merged image."""
    records = b""
    data = b""
    for top, left, bottom, right, ids, value in layers:
        channel = packed_channel(right - left, bottom - top, value)
        records += struct.pack(">iiiiH", top, left, bottom, right, len(ids))
        records += b"".join(struct.pack(">hI", i, len(channel)) for i in ids)
        records += b"8BIMnorm" + bytes([255, 0, 8, 0]) + struct.pack(">I", 0)
        data += channel * len(ids)
    info = struct.pack(">H", len(layers)) + records + data
    if len(info) % 2:
        info += b"\x00"
    head = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, 64, 64, 8, mode) + struct.pack(">II", 0, 0)
    section = struct.pack(">II", len(info) + 8, len(info)) + info + struct.pack(">I", 0)
    return head + section + b"\x00\x00" + b"\x80" * (64 * 64 * channels)


def arithmetic_jpeg(width, height):
    """An arithmetic-coded grey JPEG of width x height in 104 bytes: the decoder takes its few bytes of
    data for a picture of one grey."""
    out = b"\xff\xd8\xff\xdb" + struct.pack(">HB", 67, 0) + b"\x01" * 64
    out += b"\xff\xc9" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    out += b"\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00" + b"\x00" * 8
    return out + b"\xff\xd9"


def main():
    rle_bomb = rle8_dib(32760, 32760, 7)
    write("support/fuzz_seeds/bmp_file/rle8_declares_32760x32760", bmp_file(rle_bomb))
    write("support/fuzz_seeds/dib/rle8_declares_32760x32760", rle_bomb)
    # Within the fuzz targets' pixel budget, so that the stream's length is what refuses it.
    write("support/fuzz_seeds/dib/rle8_declares_2000x2000", rle8_dib(2000, 2000, 7))
    write("formats/images/fuzz_seeds/tiff_file/aliased_strips_32760", aliased_tiff(32760))
    write("formats/images/fuzz_seeds/tiff_file/aliased_strips_2000", aliased_tiff(2000))
    for folder in ("png_file", "picture_decode"):
        write("formats/images/fuzz_seeds/%s/lying_text_after_data.png" % folder, lying_png(False))
        write("formats/images/fuzz_seeds/%s/lying_text_before_data.png" % folder, lying_png(True))
    write("formats/images/fuzz_seeds/radiance_hdr/declares_32760x32760.hdr", flat_hdr(32760, 32760, 2))
    jpeg = truncated_jpeg()
    write("formats/images/fuzz_seeds/jpeg_file/truncated_declares_8000x8000", jpeg)
    write("formats/images/fuzz_seeds/picture_decode/truncated_declares_8000x8000.jpg", jpeg)
    # One scan more than a picture may have, and as many as it may.
    for scans in (65, 64):
        jpeg = many_scan_jpeg(256, 256, scans)
        write("formats/images/fuzz_seeds/jpeg_file/refinement_scans_%d" % scans, jpeg)
        write("formats/images/fuzz_seeds/picture_decode/refinement_scans_%d.jpg" % scans, jpeg)
    write("formats/images/fuzz_seeds/psd_layered/layer_30000_without_data.psd", huge_layer_psd(1))
    write("formats/images/fuzz_seeds/psd_layered/twenty_layers_30000_without_data.psd", huge_layer_psd(20))
    # Within the fuzz targets' pixel budget, so that the memory the document needs is what refuses
    # them: a grey layer of 3000 x 3000 off the canvas, twenty layers of one row 3000 wide, and an
    # arithmetic-coded picture of 2000 x 2000.
    write("formats/images/fuzz_seeds/psd_layered/grey_layer_3000_off_canvas.psd",
          layers_psd(1, 1, [(64, 64, 3064, 3064, [0], 0x60)]))
    write("formats/images/fuzz_seeds/psd_layered/twenty_one_row_layers_3000.psd",
          layers_psd(3, 3, [(i, 0, i + 1, 3000, [-1, 0, 1, 2], 0x40) for i in range(20)]))
    jpeg = arithmetic_jpeg(2000, 2000)
    assert len(jpeg) == 104
    write("formats/images/fuzz_seeds/jpeg_file/arithmetic_declares_2000x2000", jpeg)
    write("formats/images/fuzz_seeds/picture_decode/arithmetic_declares_2000x2000.jpg", jpeg)


if __name__ == "__main__":
    sys.exit(main())
