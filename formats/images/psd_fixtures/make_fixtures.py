#!/usr/bin/python3
"""Writes the PSD files of other programs that the reader tests open, and beside each one what an
independent reader (psd-tools) finds in it, so the tests need neither program to run.

Run once from this folder with Debian's python3-psd-tools and imagemagick installed:
    /usr/bin/python3 make_fixtures.py
Files made by psd-tools start with "pt_", those made by ImageMagick with "im_". Each <name>.psd gets a
<name>.expect: the size, colour mode and channels, then one "record" line per layer record in file
order (rectangle, name bytes in hex, opacity, flags) followed by its "pixels" line (RGBA of the
record's rectangle, rows top to bottom, as psd-tools decodes the channels; empty for an empty
rectangle), and "plane" lines with the merged image's planes. A file the program must refuse has a
"refuse <reason>" line instead.
"""

import io
import os
import struct
import subprocess
import zlib

from PIL import Image
from psd_tools import PSDImage
from psd_tools.constants import (BlendMode, ChannelID, Clipping, ColorMode, Compression, Resource, SectionDivider,
                                 Tag)
from psd_tools.psd import PSD
from psd_tools.psd.header import FileHeader
from psd_tools.psd.image_data import ImageData
from psd_tools.psd.image_resources import ImageResources
from psd_tools.psd.layer_and_mask import (ChannelData, ChannelDataList, ChannelImageData, ChannelInfo,
                                          LayerAndMaskInformation, LayerFlags, LayerInfo, LayerRecord,
                                          LayerRecords, MaskData, MaskFlags)
from psd_tools.psd.tagged_blocks import SectionDividerSetting, TaggedBlock, TaggedBlocks

HERE = os.path.dirname(os.path.abspath(__file__))


def pattern(w, h, seed):
    """Bytes that differ from pixel to pixel and from channel to channel."""
    return bytes((x * 37 + y * 11 + seed * 53) & 255 for y in range(h) for x in range(w))


class Layer:
    def __init__(self, name, left, top, w, h, channels, compression=Compression.RLE, opacity=255,
                 visible=True, clipping=False, protect=False, blend=BlendMode.NORMAL, mask=None,
                 divider=None):
        self.name, self.left, self.top, self.w, self.h = name, left, top, w, h
        self.channels = channels  # [(id, bytes)]
        self.compression, self.opacity, self.visible = compression, opacity, visible
        self.clipping, self.protect, self.blend = clipping, protect, blend
        self.mask = mask  # (left, top, w, h, bytes) of a user mask
        self.divider = divider


def build(path, mode, w, h, layers, merged, channels):
    header = FileHeader(version=1, channels=channels, height=h, width=w, depth=8, color_mode=mode)
    records, data = [], []
    for l in layers:
        infos, datalist = [], []
        for cid, values in l.channels:
            cw, ch = l.w, l.h
            if cid == ChannelID.USER_LAYER_MASK:
                cw, ch = l.mask[2], l.mask[3]
            cd = ChannelData(compression=l.compression)
            cd.set_data(values, cw, ch, 8)
            infos.append(ChannelInfo(id=cid, length=cd._length))
            datalist.append(cd)
        blocks = TaggedBlocks()
        if l.divider is not None:
            blocks.set_data(Tag.SECTION_DIVIDER_SETTING, l.divider)
        mask = None
        if l.mask:
            ml, mt, mw, mh, _ = l.mask
            mask = MaskData(top=mt, left=ml, bottom=mt + mh, right=ml + mw, background_color=0, flags=MaskFlags())
        records.append(LayerRecord(top=l.top, left=l.left, bottom=l.top + l.h, right=l.left + l.w,
                                   channel_info=infos, blend_mode=l.blend, opacity=l.opacity,
                                   clipping=Clipping.NON_BASE if l.clipping else Clipping.BASE,
                                   flags=LayerFlags(transparency_protected=l.protect, visible=l.visible),
                                   mask_data=mask, name=l.name, tagged_blocks=blocks))
        data.append(ChannelDataList(datalist))
    info = LayerInfo(layer_count=len(records), layer_records=LayerRecords(records),
                     channel_image_data=ChannelImageData(data)) if records else None
    image_data = ImageData(compression=Compression.RLE)
    image_data.set_data(merged, header)
    psd = PSD(header=header, image_resources=ImageResources.new(),
              layer_and_mask_information=LayerAndMaskInformation(layer_info=info), image_data=image_data)
    with open(path, 'wb') as f:
        psd.write(f)


def describe(path):
    """What psd-tools reads in the file, in the form the tests parse."""
    psd = PSDImage.open(path)
    raw = psd._record
    header = raw.header
    lines = ['size %d %d mode %d channels %d depth %d' % (header.width, header.height, header.color_mode.value,
                                                          header.channels, header.depth)]
    resolution = psd.image_resources.get_data(Resource.RESOLUTION_INFO)
    if resolution is not None:
        lines.append('resolution %d %d' % (int(resolution.horizontal) >> 16, int(resolution.vertical) >> 16))
    if psd.has_thumbnail():
        lines.append('thumbnail %d %d' % psd.thumbnail().size)
    info = raw.layer_and_mask_information.layer_info
    records = list(info.layer_records) if info and info.layer_records else []
    # Bitmap and indexed images have no layers in Photoshop; the program reads their merged image.
    if header.color_mode in (ColorMode.BITMAP, ColorMode.INDEXED):
        records = []
    for record, channels in zip(records, info.channel_image_data if records else []):
        w, h = record.width, record.height
        planes = {}
        for ci, cd in zip(record.channel_info, channels):
            cw, ch = (w, h)
            if ci.id == ChannelID.USER_LAYER_MASK:
                cw, ch = record.mask_data.width, record.mask_data.height
            planes[ci.id] = cd.get_data(cw, ch, 8)
        colour = [cid for cid in planes if cid >= 0]
        grey = len(colour) == 1
        pixels = bytearray()
        for i in range(w * h):
            if grey:
                v = planes[colour[0]][i]
                rgb = (v, v, v)
            else:
                rgb = tuple(planes.get(c, bytes(w * h))[i] for c in (0, 1, 2))
            a = planes[ChannelID.TRANSPARENCY_MASK][i] if ChannelID.TRANSPARENCY_MASK in planes else 255
            pixels += bytes(rgb) + bytes([a])
        name = record.name.encode('macroman')
        lines.append('record %d %d %d %d name %s opacity %d visible %d clip %d protect %d blend %s' % (
            record.left, record.top, record.right, record.bottom, name.hex() or '-', record.opacity,
            1 if record.flags.visible else 0, record.clipping.value, 1 if record.flags.transparency_protected else 0,
            record.blend_mode.value.decode('ascii')))
        lines.append('pixels ' + (pixels.hex() or '-'))
    merged = raw.image_data.get_data(header, split=True)
    for plane in merged:
        lines.append('plane ' + plane.hex())
    return '\n'.join(lines) + '\n'


def psd_tools_files():
    made = []
    # RGB layers with transparency, packed, one half opaque and one hidden, reaching past the canvas;
    # one multiplies, and one screens, which the program has no equal of.
    w, h = 12, 8
    made.append(('pt_rgba_rle.psd', ColorMode.RGB, w, h, [
        Layer('red', -3, -2, 7, 5, [(ChannelID.TRANSPARENCY_MASK, pattern(7, 5, 1)), (0, bytes([200]) * 35),
                                   (1, pattern(7, 5, 2)), (2, pattern(7, 5, 3))], blend=BlendMode.MULTIPLY),
        Layer('blue', 6, 4, 9, 6, [(ChannelID.TRANSPARENCY_MASK, bytes([255]) * 54), (0, pattern(9, 6, 4)),
                                   (1, pattern(9, 6, 5)), (2, bytes([250]) * 54)], opacity=128, visible=False,
              clipping=True, protect=True, blend=BlendMode.SCREEN),
    ], [pattern(w, h, 7), pattern(w, h, 8), pattern(w, h, 9)], 3))
    # Raw channels without transparency: an opaque layer that adds (linear dodge).
    made.append(('pt_rgb_raw.psd', ColorMode.RGB, 6, 4, [
        Layer('opaque', 1, 1, 4, 2, [(0, pattern(4, 2, 1)), (1, pattern(4, 2, 2)), (2, pattern(4, 2, 3))],
              compression=Compression.RAW, blend=BlendMode.LINEAR_DODGE),
    ], [pattern(6, 4, 1), pattern(6, 4, 2), pattern(6, 4, 3)], 3))
    # A user mask of its own size between the layer's channels, then a further layer.
    made.append(('pt_mask.psd', ColorMode.RGB, 10, 10, [
        Layer('masked', 0, 0, 5, 5, [(ChannelID.TRANSPARENCY_MASK, bytes([255]) * 25), (0, pattern(5, 5, 1)),
                                     (1, pattern(5, 5, 2)), (2, pattern(5, 5, 3)),
                                     (ChannelID.USER_LAYER_MASK, pattern(8, 3, 4))],
              mask=(1, 1, 8, 3, None)),
        Layer('after', 2, 3, 6, 4, [(ChannelID.TRANSPARENCY_MASK, pattern(6, 4, 5)), (0, pattern(6, 4, 6)),
                                    (1, pattern(6, 4, 7)), (2, pattern(6, 4, 8))]),
    ], [pattern(10, 10, 1)] * 3, 3))
    # A group: the closing marker, the child, the opening record.
    made.append(('pt_group.psd', ColorMode.RGB, 8, 8, [
        Layer('</Layer group>', 0, 0, 0, 0, [(ChannelID.TRANSPARENCY_MASK, b''), (0, b''), (1, b''), (2, b'')],
              divider=SectionDivider.BOUNDING_SECTION_DIVIDER),
        Layer('child', 2, 2, 3, 3, [(ChannelID.TRANSPARENCY_MASK, pattern(3, 3, 1)), (0, pattern(3, 3, 2)),
                                    (1, pattern(3, 3, 3)), (2, pattern(3, 3, 4))]),
        Layer('group', 0, 0, 0, 0, [(ChannelID.TRANSPARENCY_MASK, b''), (0, b''), (1, b''), (2, b'')],
              divider=SectionDivider.OPEN_FOLDER),
    ], [pattern(8, 8, 1)] * 3, 3))
    # Greyscale layers: grey with transparency, and grey alone.
    made.append(('pt_grey_layers.psd', ColorMode.GRAYSCALE, 7, 5, [
        Layer('ink', 0, 0, 7, 5, [(ChannelID.TRANSPARENCY_MASK, pattern(7, 5, 1)), (0, pattern(7, 5, 2))]),
        Layer('paper', 1, 1, 3, 2, [(0, pattern(3, 2, 3))], compression=Compression.RAW),
    ], [pattern(7, 5, 4)], 1))
    # A channel compressed with ZIP: refused with its reason.
    made.append(('pt_zip.psd', ColorMode.RGB, 4, 4, [
        Layer('zip', 0, 0, 4, 4, [(0, pattern(4, 4, 1)), (1, pattern(4, 4, 2)), (2, pattern(4, 4, 3))],
              compression=Compression.ZIP),
    ], [pattern(4, 4, 1)] * 3, 3))
    for name, mode, w, h, layers, merged, channels in made:
        build(os.path.join(HERE, name), mode, w, h, layers, merged, channels)

    # Flat files as psd-tools makes them from pictures.
    grey = Image.frombytes('L', (9, 4), pattern(9, 4, 1))
    PSDImage.frompil(grey).save(os.path.join(HERE, 'pt_flat_grey.psd'))
    rgb = Image.frombytes('RGB', (5, 3), pattern(15, 3, 2))
    PSDImage.frompil(rgb, compression=Compression.RAW).save(os.path.join(HERE, 'pt_flat_rgb.psd'))
    rgba = Image.frombytes('RGBA', (4, 3), pattern(16, 3, 3))
    PSDImage.frompil(rgba).save(os.path.join(HERE, 'pt_flat_rgba.psd'))
    # 16 bits per channel: refused with its reason.
    header = FileHeader(version=1, channels=1, height=2, width=3, depth=16, color_mode=ColorMode.GRAYSCALE)
    image_data = ImageData(compression=Compression.RAW)
    image_data.set_data([bytes(range(12))], header)
    with open(os.path.join(HERE, 'pt_16bit.psd'), 'wb') as f:
        PSD(header=header, image_resources=ImageResources.new(), image_data=image_data).write(f)


def imagemagick_files():
    run = lambda *args: subprocess.run(['/usr/bin/convert'] + list(args), check=True, cwd=HERE)
    run('-size', '6x4', 'gradient:red-blue', '-depth', '8', 'im_rgb.psd')
    run('-size', '5x3', 'gradient:white-black', '-colorspace', 'Gray', '-depth', '8', 'im_grey.psd')
    run('-size', '13x2', 'pattern:checkerboard', '-monochrome', '-type', 'bilevel', '-depth', '1', 'im_bitmap.psd')
    run('-size', '7x5', 'xc:none', '-fill', '#c03080', '-draw', 'rectangle 1,1 4,3', '-depth', '8', 'im_rgba.psd')
    # Layers with offsets: the first image is the merged one, the others become layers.
    run('-size', '10x8', 'xc:#fff0e0',
        '(', '-size', '4x3', 'xc:#ff000080', '-repage', '+2+1', ')',
        '(', '-size', '5x2', 'gradient:green-yellow', '-repage', '+4+5', ')', '-depth', '8', 'im_layers.psd')


def describe_with_imagemagick(path):
    """For files psd-tools cannot read: ImageMagick's own view, its frame 0 being the merged image."""
    identify = subprocess.run(['/usr/bin/identify', '-format', '%s %W %H %w %h %X %Y\n', path], check=True,
                              capture_output=True, text=True).stdout.split('\n')
    frames = [line.split() for line in identify if line.strip()]
    lines = ['size %s %s mode - channels - depth -' % (frames[0][1], frames[0][2])]
    for frame in frames:
        index, w, h, x, y = int(frame[0]), int(frame[3]), int(frame[4]), int(frame[5]), int(frame[6])
        rgba = subprocess.run(['/usr/bin/convert', '%s[%d]' % (path, index), '-depth', '8', 'rgba:-'], check=True,
                              capture_output=True).stdout
        if index == 0:
            lines.append('merged ' + rgba.hex())
        else:
            lines.append('record %d %d %d %d name - opacity - visible - clip - protect - blend -' % (x, y, x + w, y + h))
            lines.append('pixels ' + rgba.hex())
    return '\n'.join(lines) + '\n'


def main():
    psd_tools_files()
    imagemagick_files()
    for name in sorted(os.listdir(HERE)):
        if not name.endswith('.psd'):
            continue
        path = os.path.join(HERE, name)
        expect = os.path.join(HERE, name[:-4] + '.expect')
        if name == 'pt_zip.psd':
            text = 'refuse compression\n'
        elif name == 'pt_16bit.psd':
            text = 'refuse depth\n'
        else:
            try:
                text = describe(path)
            except (ValueError, AssertionError):
                text = describe_with_imagemagick(path)
        with open(expect, 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
