#!/usr/bin/env python3
"""Tests of the checker the test run uses (check_layers.py) on small trees written for each fault,
so that a checker that stops seeing a fault fails here rather than passing every tree."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

CHECKERS = {"check_layers.py": check_layers}

ARCHITECTURE = """\
# Architecture

## Level 0
- `platform/`: the ground.

## Level 1
- `util/` (platform): helpers, some of which show windows.

## Level 2
- `core/` (util): the model.

## Level 3
- `app/` (core): the top.
- `later/` (core): planned: not written yet.
"""

# A tree that breaks nothing: every folder named in parentheses is used, the libraries link what
# the lines name.
CLEAN = {
    "ARCHITECTURE.md": ARCHITECTURE,
    "platform/CMakeLists.txt": "sorvel_subsystem(platform QT)\n",
    "platform/file_read.h": "#pragma once\n",
    "platform/types.h": "#pragma once\n",
    "platform/window.h": "#pragma once\n",
    "util/CMakeLists.txt": "sorvel_subsystem(util LINKS platform)\n",
    "util/box.h": "#pragma once\n",
    "util/box.cpp": '#include "util/box.h"\n#include "platform/window.h"\n',
    "util/plain.h": "#pragma once\n",
    "util/plain.cpp": '#include "util/plain.h"\n#include "platform/file_read.h"\n',
    "core/CMakeLists.txt": "sorvel_subsystem(core LINKS util)\n",
    "core/model.h": '#pragma once\n#include "platform/file_read.h"\n#include "util/plain.h"\n',
    "core/model.cpp": '#include "core/model.h"\n#include "platform/types.h"\n',
    "core/model_test.cpp": '#include "core/model.h"\n#include "platform/window.h"\n',
    "app/CMakeLists.txt": "sorvel_subsystem(app LINKS core)\n",
    "app/main.cpp": '#include "core/model.h"\n#include "util/box.h"\n',
}


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run(script, files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = CHECKERS[script].main(["", root])
        return code, out.getvalue()


class CheckLayers(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run("check_layers.py", CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_fault_is_found(self):
        cases = [
            ("an include of a folder above",
             {"core/model.cpp": '#include "app/main.h"\n', "app/main.h": "#pragma once\n"},
             "core/model.cpp:1: includes app/main.h, but core/ (level 2) may not include app/"),
            ("a folder named but not used",
             {"ARCHITECTURE.md": ARCHITECTURE.replace("- `app/` (core)", "- `app/` (core, util)"),
              "app/CMakeLists.txt": "sorvel_subsystem(app LINKS core util)\n"},
             "app/ names util/ but includes nothing that only it allows"),
            ("a planned folder with code",
             {"later/x.cpp": "int x;\n"},
             "later/ holds code but is marked planned"),
            ("a listed folder that is missing",
             {"ARCHITECTURE.md": ARCHITECTURE.replace("- `later/`", "- `gone/` (core): lost.\n- `later/`")},
             "gone/ does not exist"),
            ("a library linked to a folder its line does not name",
             {"core/CMakeLists.txt": "sorvel_subsystem(core LINKS util platform)\n"},
             "core/CMakeLists.txt: links platform, util but ARCHITECTURE.md names util for core/"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                files = dict(CLEAN)
                files.update(change)
                code, out = run("check_layers.py", files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
