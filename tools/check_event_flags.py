#!/usr/bin/env python3
"""Fails when a bit of the event-flag word is written as a number outside document/event_flags.h.

The event-flag word (the refresh word) has its bits named once, in document/event_flags.h; every
other file uses the names. This check finds a number, hexadecimal or decimal and not 0, where the
code writes flags:

    flags |= 0x10;   (flags & 0x100)   *flags = 0x40;   ~0x100 with flags
    ApplyEventFlags(0x40);   ObjectPanelApplyFlags(flags | 0x1);   (any function named ...Flags)
    kEventLayerList | 0x2
    constexpr uint32_t kPastedFlags = 0x9A0;   (a constant whose name holds Flag or Flags)

A variable counts when its name ends in "flags" (any case). A number returned by a function that
answers flags, or compared with one in a test, is not seen: those lines name no flags.

Usage: check_event_flags.py [ROOT]   (ROOT defaults to the folder above this script)
"""

import os
import re
import sys

# The same source files as the layering check reads.
from check_layers import source_files

HEADER = "document/event_flags.h"
NUMBER = r"(?:0[xX][0-9A-Fa-f]+|[1-9][0-9]*)[uU]?"
FLAGS = r"\*?\b\w*[Ff]lags\b"
PATTERNS = [
    # flags |= N, flags = N, flags & N, flags | N, flags & ~N
    re.compile(FLAGS + r"\s*(?:\|=|&=|=|&|\|)\s*~?\(?\s*" + NUMBER + r"\b"),
    # N & flags, N | flags
    re.compile(r"\b" + NUMBER + r"\s*[|&]\s*" + FLAGS),
    # SomethingFlags(N ...) or SomethingFlags(x | N)
    re.compile(r"\b\w*Flags\s*\(\s*(?:[\w.>-]+\s*\|\s*)*" + NUMBER + r"\s*[|)]"),
    # kEventName | N, N | kEventName
    re.compile(r"\bkEvent\w+\s*\|\s*" + NUMBER + r"\b"),
    re.compile(r"\b" + NUMBER + r"\s*\|\s*kEvent\w+"),
    # constexpr ... kPastedFlags = N, kObjectFlagsAdded = N, kFlagCanvas = N
    re.compile(r"\bk\w*Flags?\w*\s*=\s*" + NUMBER + r"\b"),
]
COMMENT = re.compile(r"//.*$")
# Every pattern above needs one of these words: a line without them is passed without the
# patterns, which most lines of the tree are.
NEEDED = ("lag", "kEvent")


def check(root):
    faults = []
    for path in source_files(root):
        if path == HEADER:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if not any(w in line for w in NEEDED):
                    continue
                code = COMMENT.sub("", line)
                if any(p.search(code) for p in PATTERNS):
                    faults.append(f"{path}:{number}: an event flag written as a number: {line.strip()}")
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} event flag(s) written as numbers; use the names of {HEADER}")
        return 1
    print(f"Every event flag is used by its name from {HEADER}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
