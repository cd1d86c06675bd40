"""Writes the hostile seed inputs of the native readers' fuzz targets: small documents whose layers,
objects and thumbnails name far more memory than they hold, cut down from the files the tests build
(formats/native/hostile_documents_test_util.h). Run from the project root with Debian's Python."""
import os
import struct
import zlib

SEEDS = "formats/native/fuzz_seeds"


def write(name, data):
    path = os.path.join(SEEDS, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def chunk(name, payload, method=0, uncompressed=None):
    """One chunk of a binary part: the 132-byte header, then the payload."""
    size = len(payload) if uncompressed is None else uncompressed
    header = b"PAC " + struct.pack("<IIII", len(payload) + 132, method, len(payload), size)
    return header + bytes(48) + name.encode().ljust(64, b"\0") + payload


def zlib_chunk(name, raw):
    return chunk(name, zlib.compress(raw), 1, len(raw))


def tile_records(count, across, payload, encoding):
    """A tile stream of count records in row-major order over a grid `across` tiles wide."""
    out = struct.pack("<ii", count, 128)
    for i in range(count):
        out += struct.pack("<iiii", i % across, i // across, encoding, len(payload)) + payload
        out += bytes(-len(out) % 4)
    return out


def layer(kind, w, h, bin_name, tiles=True):
    return '<Layer type="%s" width="%d" height="%d" bin="%s" binType="%s"/>' % (
        kind, w, h, bin_name, "2" if tiles else "1")


def document_xml(w, h, layers, extra=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<Sorvel width="%d" height="%d" dpi="600">%s'
            '<Layers>%s</Layers></Sorvel>' % (w, h, extra, "".join(layers))).encode()


def svk(xml, binary):
    return b"svlpack\0" + struct.pack("<III", 0, len(xml), len(binary)) + xml + binary


def svl_input(xml, binary):
    """The svl_document target's input: the XML part's size in three bytes, a pad byte, both parts."""
    return struct.pack("<I", len(xml)) + xml + binary


def rows(width, count, value):
    """A row stream of `count` rows of width 32-bit pixels, one in each tile row."""
    row_bytes = (width + 63) // 64 * 64 * 4
    return b"".join(struct.pack("<i", r * 128) + bytes([value]) * row_bytes for r in range(count))


def main():
    # Ten layers of 32760 x 32760 on one chunk of 64 tiles made with no data.
    shared = chunk("shared", tile_records(64, 256, b"", 1))
    write("svk_container/ten_layers_one_chunk.svk",
          svk(document_xml(256, 256, [layer("32bpp", 32760, 32760, "shared")] * 10), shared))
    # Layers of the largest size stored off the tile grid, with one grey tile in the far corner.
    corner = zlib.compress(bytes([0x80]) * 16384)
    stream = struct.pack("<iiiiii", 1, 128, 767, 767, 0, len(corner)) + corner
    misaligned = '<Layer type="8bpp" width="98280" height="98280" bin="corner" binType="2" ofsx="65519" ofsy="65519"/>'
    write("svk_container/misaligned_layers.svk",
          svk(document_xml(1000, 1000, [misaligned] * 4), chunk("corner", stream)))
    # A layer whose 256 tiles are each the zlib stream of nothing.
    tiny = chunk("tiny", tile_records(256, 16, zlib.compress(b""), 0))
    write("svk_container/every_tile_a_tiny_stream.svk",
          svk(document_xml(2048, 2048, [layer("32bpp", 2048, 2048, "tiny")]), tiny))
    # 300 layers on one chunk: more than a document holds.
    write("svl_document/300_layers_one_chunk",
          svl_input(document_xml(512, 512, [layer("8bpp", 512, 512, "shared")] * 300),
                    chunk("shared", tile_records(16, 4, b"", 1))))
    # A layer read as 16 rows of opaque pixels from a zlib chunk.
    write("svl_document/rows_in_one_zlib_chunk",
          svl_input(document_xml(2048, 2048, [layer("32bpp", 2048, 2048, "rows", False)]),
                    zlib_chunk("rows", rows(2048, 16, 0xff))))
    # Picture objects of canvas size read from rows in zlib chunks.
    objects = "".join('<S type="img" bpp="32" width="32760" height="32760"/>' for _ in range(4))
    binary = b"".join(zlib_chunk("layer0vector%d" % i, rows(32760, 2, 0xff)) for i in range(4))
    write("svk_container/picture_objects_of_rows.svk",
          svk(document_xml(1024, 1024, ['<Layer type="vector" width="1024" height="1024">%s</Layer>' % objects]),
              binary))
    # A 1 x 1 thumbnail whose chunk inflates to 2 MB.
    write("svl_document/thumbnail_bomb",
          svl_input(document_xml(100, 100, [], '<Thumb width="1" height="1" bin="thumb"/>'),
                    zlib_chunk("thumb", bytes(2 << 20))))
    # Texts at the largest size, each a raster of about 25 million pixels when laid out.
    lines = '<Line text="WWWWWWWWWWWWWWWWWWWW"/>' * 5
    text = '<S type="text" font="IPAGothic" aa="true" unit="pixel" cs="512" ofsx="0" ofsy="0">%s</S>' % lines
    write("vector_layer_file/large_texts.rvl", ('<?xml version="1.0"?>\n<VL w="100" h="100">%s</VL>' % (text * 8)).encode())
    # A tile stream that names its first tile over and over (32-bit grid of 256 x 256).
    write("pixel_streams/tiles_repeated", bytes([0, 255, 0, 255, 0]) +
          struct.pack("<ii", 64, 128) + b"".join(struct.pack("<iiii", 0, 0, 0, 8) + zlib.compress(b"") for _ in range(64)))


if __name__ == "__main__":
    main()
