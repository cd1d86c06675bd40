#!/usr/bin/env python3
"""Writes the character-code mapping tables of support/textcode/ from Python's own codecs.

Run once by hand when the tables change:  python3 tools/gen_textcode_tables.py
The build never runs this script; its output is committed.

Character sets:
- cp932_to_unicode: Python's cp932 codec (Microsoft's code page 932 mapping) for the half-width
  katakana and every double-byte code, without the user-defined area 0xF040-0xF9FC (Python maps it to
  private-use characters; the program treats those codes as unmapped).
- unicode_to_cp932: the inverse, preferring single-byte katakana, then JIS X 0208 rows, then NEC row 13,
  then the NEC-selected IBM extensions; an IBM extension code (0xFA-0xFC) is never produced. Seven
  characters are added one way to the code of their look-alike, so text from other sources that uses
  the standard character (for example the wave dash U+301C) still finds its Shift-JIS code. Python's
  encoder knows six of them; it lacks U+2014 (em dash), which is added here as well.
- euc_to_unicode: the same code page 932 characters placed in EUC-JP rows by the standard Shift-JIS
  arithmetic (NEC row 13 becomes EUC row 0xAD, the NEC-selected IBM extensions rows 0xF9-0xFC), so EUC
  text reads with the same character choices as Shift-JIS text (for example 0xA1C1 is U+FF5E, where
  Python's euc_jp codec gives U+301C). Codes whose character already has a JIS X 0208 code are left out
  so that no character has two EUC codes. Plus 0x8EA1-0x8EDF for the half-width katakana.
- jisx0212_to_unicode: Python's euc_jp codec for the three-byte codes 0x8F xx yy (the JIS X 0212 table
  of the Unicode Consortium, with 0x2237 as U+007E).
- unicode_to_euc: the inverse of the two EUC tables, a two-byte code winning over a JIS X 0212 code.
- ibm_to_nec / nec_to_ibm: each IBM extension code of Shift-JIS and the EUC code of the same character.
- kana_fullwidth: the JIS X 0208 code of the full-width form of each JIS X 0201 katakana byte.
"""

import os
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "support", "textcode")

SJIS_LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))


def decode(data, codec):
    try:
        text = data.decode(codec)
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def sjis_to_jis(code):
    lead, trail = code >> 8, code & 0xFF
    if lead >= 0xE0:
        lead -= 0x40
    row = (lead - 0x81) * 2 + 0x21
    if trail >= 0x9F:
        return ((row + 1) << 8) | (trail - 0x7E)
    return (row << 8) | (trail - 0x40 + 0x21 - (1 if trail >= 0x80 else 0))


def cp932_rank(code):
    """Order in which codes of one character are preferred when converting back to Shift-JIS."""
    if code < 0x100:
        return 0
    lead = code >> 8
    if lead in (0x81, 0x82, 0x83, 0x84) or 0x88 <= lead <= 0x9F or 0xE0 <= lead <= 0xEA:
        return 1  # JIS X 0208
    if lead == 0x87:
        return 2  # NEC row 13
    if lead in (0xED, 0xEE):
        return 3  # NEC-selected IBM extensions
    if 0xFA <= lead <= 0xFC:
        return 4  # IBM extensions
    raise ValueError(hex(code))


def build():
    t = {}
    cp932 = {}
    for b in range(0xA1, 0xE0):
        cp932[b] = decode(bytes([b]), "cp932")
    for lead in SJIS_LEADS:
        if 0xF0 <= lead <= 0xF9:
            continue  # user-defined area
        for trail in range(0x40, 0xFD):
            if trail == 0x7F:
                continue
            u = decode(bytes([lead, trail]), "cp932")
            if u is not None:
                cp932[(lead << 8) | trail] = u
    t["cp932_to_unicode"] = cp932

    to_cp932 = {}
    for code in sorted(cp932, key=lambda c: (cp932_rank(c), c)):
        if cp932_rank(code) == 4:
            assert cp932[code] in to_cp932, hex(code)
            continue
        to_cp932.setdefault(cp932[code], code)
    one_way = {0x00A2: 0x8191, 0x00A3: 0x8192, 0x00AC: 0x81CA, 0x2014: 0x815C,
               0x2016: 0x8161, 0x2212: 0x817C, 0x301C: 0x8160}
    for u, code in one_way.items():
        assert u not in to_cp932
        to_cp932[u] = code
    t["unicode_to_cp932"] = to_cp932

    jis0208_chars = {u for c, u in cp932.items() if cp932_rank(c) == 1}
    euc = {}
    left_out = []
    for code, u in cp932.items():
        if code < 0x100 or cp932_rank(code) == 4:
            continue
        e = sjis_to_jis(code) | 0x8080
        if cp932_rank(code) in (2, 3) and u in jis0208_chars:
            left_out.append(e)
            continue
        assert e not in euc
        euc[e] = u
    for b in range(0xA1, 0xE0):
        euc[0x8E00 | b] = cp932[b]
    assert sorted(left_out) == [0xADF0, 0xADF1, 0xADF2, 0xADF5, 0xADF6, 0xADF7, 0xADFA, 0xADFB,
                                0xADFC, 0xFCFB], [hex(c) for c in sorted(left_out)]
    t["euc_to_unicode"] = euc

    x0212 = {}
    for a in range(0xA1, 0xFF):
        for b in range(0xA1, 0xFF):
            u = decode(bytes([0x8F, a, b]), "euc_jp")
            if u is not None:
                x0212[(a << 8) | b] = u
    t["jisx0212_to_unicode"] = x0212

    to_euc = {}
    for code, u in euc.items():
        assert u not in to_euc
        to_euc[u] = code
    overlap = 0
    for code, u in sorted(x0212.items()):
        if u in to_euc:
            overlap += 1
            continue
        to_euc[u] = 0x8F0000 | code
    assert overlap == 280, overlap
    t["unicode_to_euc"] = to_euc

    euc_of_char = {u: c for c, u in euc.items()}
    ibm = {code: euc_of_char[u] for code, u in cp932.items() if code >= 0x100 and cp932_rank(code) == 4}
    t["ibm_to_nec"] = ibm
    nec = {}
    for code, e in ibm.items():
        assert e not in nec
        nec[e] = code
    t["nec_to_ibm"] = nec

    kana = []
    for b in range(0x21, 0x60):
        if b == 0x5E:
            kana.append(0x212B)  # voiced sound mark standing alone
            continue
        if b == 0x5F:
            kana.append(0x212C)  # semi-voiced sound mark standing alone
            continue
        full = unicodedata.normalize("NFKC", chr(0xFF61 + b - 0x21))
        sjis = int.from_bytes(full.encode("cp932"), "big")
        kana.append(sjis_to_jis(sjis))
    t["kana_fullwidth"] = kana

    # Checks of characters that the converters are known to give.
    assert cp932[0x82A0] == 0x3042 and cp932[0xB1] == 0xFF71 and cp932[0x8790] == 0x2252
    assert to_cp932[0x2252] == 0x81E0 and to_cp932[0x2170] == 0xEEEF and to_cp932[0xFFE2] == 0x81CA
    assert ibm[0xFA40] == 0xFCF1 and ibm[0xFA54] == 0xA2CC and ibm[0xFA5B] == 0xA2E8
    assert to_euc[0x2116] == 0xADE2 and to_euc[0x7E8A] == 0xF9A1 and x0212[0xB0A1] == 0x4E02
    assert kana[0] == 0x2123 and kana[5] == 0x2572 and kana[0x30 - 0x21] == 0x213C
    assert kana[0x5D - 0x21] == 0x2573
    sizes = {name: len(tab) for name, tab in t.items()}
    assert sizes == {"cp932_to_unicode": 7787, "unicode_to_cp932": 7396, "euc_to_unicode": 7389,
                     "jisx0212_to_unicode": 6067, "unicode_to_euc": 13176, "ibm_to_nec": 388,
                     "nec_to_ibm": 388, "kana_fullwidth": 63}, sizes
    return t


HEADER = """// Generated by tools/gen_textcode_tables.py from Python's codecs; do not edit.
"""


def write_mapping_table(name, table, comment):
    blocks = {}  # contents -> block name
    level2 = {}  # tuple of block names -> level-2 name
    l1 = []
    body = []
    for high in range(256):
        row = []
        for mid in range(8):
            base = (high << 8) | (mid << 5)
            values = tuple(table.get(base + low, 0) for low in range(32))
            if not any(values):
                row.append("nullptr")
                continue
            if values not in blocks:
                bname = "b%d" % len(blocks)
                blocks[values] = bname
                lines = []
                for i in range(0, 32, 8):
                    lines.append("    " + ", ".join("0x%X" % v for v in values[i:i + 8]) + ",")
                body.append("constexpr std::uint32_t %s[32] = {\n%s\n};" % (bname, "\n".join(lines)))
            row.append(blocks[values])
        if all(r == "nullptr" for r in row):
            l1.append("nullptr")
            continue
        key = tuple(row)
        if key not in level2:
            mname = "m%02X" % high
            level2[key] = mname
            body.append("constexpr const std::uint32_t* %s[8] = {%s};" % (mname, ", ".join(row)))
        l1.append(level2[key])
    l1_lines = []
    for i in range(0, 256, 8):
        l1_lines.append("    " + ", ".join(l1[i:i + 8]) + ",")
    text = HEADER + "// " + comment + "\n"
    text += '#include "support/textcode/code_tables.h"\n\n'
    text += "namespace tavu::textcode {\n\nnamespace {\n\n"
    text += "\n".join(body)
    text += "\n\n}  // namespace\n\n"
    text += "constinit const mapping_table %s = {{\n%s\n}};\n\n" % (name, "\n".join(l1_lines))
    text += "}  // namespace tavu::textcode\n"
    with open(os.path.join(OUT, name + ".cpp"), "w") as f:
        f.write(text)


def write_kana_table(kana):
    lines = []
    for i in range(0, len(kana), 8):
        lines.append("    " + ", ".join("0x%04X" % v for v in kana[i:i + 8]) + ",")
    text = HEADER
    text += ("// JIS X 0208 code of the full-width form of each JIS X 0201 katakana byte 0x21-0x5F; the two\n"
             "// sound marks 0x5E and 0x5F stand alone as 0x212B and 0x212C.\n")
    text += '#include "support/textcode/code_tables.h"\n\n'
    text += "namespace tavu::textcode {\n\n"
    text += "constinit const std::uint16_t kana_fullwidth_table[63] = {\n%s\n};\n\n" % "\n".join(lines)
    text += "}  // namespace tavu::textcode\n"
    with open(os.path.join(OUT, "kana_fullwidth_table.cpp"), "w") as f:
        f.write(text)


def main():
    t = build()
    comments = {
        "cp932_to_unicode": "Code page 932 (half-width katakana byte, or lead << 8 | trail) to UTF-16.",
        "unicode_to_cp932": "UTF-16 unit to code page 932 (one byte when below 0x100).",
        "euc_to_unicode": "EUC-JP two-byte code to UTF-16, with the character choices of code page 932.",
        "jisx0212_to_unicode": "JIS X 0212 code (the two bytes after 0x8F in EUC-JP) to UTF-16.",
        "unicode_to_euc": "UTF-16 unit to EUC-JP (two bytes, or 0x8F and two bytes as a 24-bit value).",
        "ibm_to_nec": "Shift-JIS IBM extension code to the EUC-JP code of the same character.",
        "nec_to_ibm": "EUC-JP code to the Shift-JIS IBM extension code of the same character.",
    }
    for name, comment in comments.items():
        write_mapping_table(name + "_table", t[name], comment)
    write_kana_table(t["kana_fullwidth"])
    for name, tab in t.items():
        print("%-22s %5d" % (name, len(tab)))


if __name__ == "__main__":
    main()
