#!/usr/bin/python3
"""Reads a face's own glyphs for some characters straight from its font file, apart from the
program's drawing: the glyph its character map gives (H) and, where the face's GSUB 'vert' and
'vrt2' features substitute it, its vertical form (V), each rendered by FreeType.

Arguments: the characters (UTF-8), then family=em-pixels pairs. For each family that fontconfig
finds, writes
    F <upem> <advance of U+56FD in font units>
and for each character
    H|V <code point, hex> <width> <height> <coverage bytes, hex, row by row>
"""
import subprocess
import sys

import freetype
from fontTools.ttLib import TTFont

SCRIPTS = ("kana", "hani", "DFLT", "latn")


def font_file(family):
    out = subprocess.run(["fc-list", ":family=%s:style=Regular" % family, "file", "index"],
                         capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # "path: :index=N"
        path, _, rest = line.partition(": ")
        index = int(rest.split("=")[1]) if "index=" in rest else 0
        if path:
            return path, index
    return None, None


def vertical_lookups(gsub):
    """The single substitutions of 'vert' and 'vrt2' for Japanese, in lookup order."""
    table = gsub.table
    records = {r.ScriptTag: r.Script for r in table.ScriptList.ScriptRecord}
    script = next((records[s] for s in SCRIPTS if s in records), None)
    if script is None:
        return []
    langsys = script.DefaultLangSys
    for record in script.LangSysRecord:
        if record.LangSysTag == "JAN ":
            langsys = record.LangSys
    if langsys is None:
        return []
    indexes = set()
    for i in langsys.FeatureIndex:
        feature = table.FeatureList.FeatureRecord[i]
        if feature.FeatureTag in ("vert", "vrt2"):
            indexes.update(feature.Feature.LookupListIndex)
    maps = []
    for i in sorted(indexes):
        lookup = table.LookupList.Lookup[i]
        for sub in lookup.SubTable:
            if lookup.LookupType == 7:
                sub = sub.ExtSubTable
            mapping = getattr(sub, "mapping", None)
            if mapping:
                maps.append(mapping)
    return maps


def render(face, glyph, em):
    face.set_pixel_sizes(0, em)
    face.load_glyph(glyph, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_LIGHT)
    bitmap = face.glyph.bitmap
    rows = []
    for y in range(bitmap.rows):
        start = y * bitmap.pitch
        rows.append(bytes(bitmap.buffer[start:start + bitmap.width]).hex())
    return bitmap.width, bitmap.rows, "".join(rows)


def main():
    characters = sys.argv[1]
    for pair in sys.argv[2:]:
        family, _, em = pair.rpartition("=")
        path, index = font_file(family)
        if path is None:
            print("F 0 0")
            continue
        font = TTFont(path, fontNumber=index, lazy=True)
        cmap = font.getBestCmap()
        maps = vertical_lookups(font["GSUB"]) if "GSUB" in font else []
        face = freetype.Face(path, index)
        square = cmap.get(ord("\u56fd"))
        print("F %d %d" % (font["head"].unitsPerEm, font["hmtx"][square][0] if square else 0))
        for c in characters:
            name = cmap.get(ord(c))
            if name is None:
                continue
            print("H %x %d %d %s" % ((ord(c),) + render(face, font.getGlyphID(name), int(em))))
            form = name
            for mapping in maps:
                form = mapping.get(form, form)
            if form != name:
                print("V %x %d %d %s" % ((ord(c),) + render(face, font.getGlyphID(form), int(em))))


if __name__ == "__main__":
    main()
