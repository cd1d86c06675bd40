#!/bin/sh
# Writes the seed inputs of the picture readers' fuzz targets: small pictures of every kind the
# readers meet, made by Pillow and ImageMagick through interop.py. Run from the project root.
set -eu
python=/usr/bin/python3
[ -x "$python" ] || python=python3
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert
make() {  # make FOLDER CASE...
  folder=$1
  shift
  mkdir -p "$folder"
  for c in "$@"; do
    $python formats/images/testdata/interop.py make "$c" "$folder/$c"
    rm -f "$folder/$c.expect"
  done
}
make formats/images/fuzz_seeds/tiff_file tif_pil_rgb tif_pil_grey tif_pil_1bit tif_strips tif_lzw
make support/fuzz_seeds/bmp_file bmp_40_palette bmp_40_1bit bmp_108 bmp_124 bmp_4bit bmp_rle8 bmp_top_down
make formats/images/fuzz_seeds/tga_codec tga_type1_mapped tga_type2_rgb tga_type3_grey_alpha \
  tga_type9_mapped_rle tga_type10_rle tga_type11_grey_rle
make formats/images/fuzz_seeds/png_file png_rgba png_palette_trns png_grey_alpha png_1bit png_16bit png_interlaced
make formats/images/fuzz_seeds/jpeg_file jpg_baseline jpg_progressive jpg_grey jpg_cmyk
# Radiance pictures: ImageMagick's run-length scanlines, and a header with CR LF line ends.
mkdir -p formats/images/fuzz_seeds/radiance_hdr
$convert -size 12x5 gradient:red-blue formats/images/fuzz_seeds/radiance_hdr/gradient.hdr
printf '#?RADIANCE\r\nFORMAT=32-bit_rle_rgbe\r\n\r\n+Y 2 -X 3\r\n\002\002\000\003\003\200\007\011\000\203\100\202\000\001\005\203\201\002\002\000\003\203\001\203\001\203\001\203\200' \
  > formats/images/fuzz_seeds/radiance_hdr/crlf.hdr

# Files that declare pictures far larger than they hold.
$python formats/images/testdata/make_hostile_seeds.py
