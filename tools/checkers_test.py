#!/usr/bin/env python3
"""Tests of the checkers the test run uses (check_layers.py, check_event_flags.py,
clang_syntax_check.py) on small trees written for each fault, so that a checker that stops seeing a fault fails here rather than passing
every tree."""

import contextlib
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_event_flags  # noqa: E402
import check_layers  # noqa: E402
import clang_syntax_check  # noqa: E402

CHECKERS = {"check_layers.py": check_layers, "check_event_flags.py": check_event_flags}

ARCHITECTURE = """\
# Architecture

## Level 0
- `platform/`: the ground.

## Level 1
- `util/` (platform): helpers, some of which show windows.
- `widgets/` (platform): what windows share.

## Level 2
- `core/` (util): an engine folder.

## Level 3
- `app/` (core, widgets): the top.
- `later/` (core): planned: not written yet.

## The engine
- Engine folders: `core/`
- Engine platform headers: `platform/file_*.h`,
  `platform/types.h`
- Engine folders never include: `widgets/`
"""

# A tree that breaks nothing: every folder named in parentheses is used, the libraries link what
# the lines name, and the engine includes only files, plain types and a helper that shows nothing.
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
    "widgets/CMakeLists.txt": "sorvel_subsystem(widgets LINKS platform)\n",
    "widgets/bar.h": '#pragma once\n#include "platform/window.h"\n',
    "app/CMakeLists.txt": "sorvel_subsystem(app LINKS core widgets)\n",
    "app/main.cpp": '#include "core/model.h"\n#include "util/box.h"\n#include "widgets/bar.h"\n',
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
             {"ARCHITECTURE.md": ARCHITECTURE.replace("- `app/` (core, widgets)",
                                                      "- `app/` (core, widgets, util)"),
              "app/CMakeLists.txt": "sorvel_subsystem(app LINKS core widgets util)\n"},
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
            ("an engine include of a platform header that is not files or drawing",
             {"core/model.cpp": '#include "core/model.h"\n#include "platform/window.h"\n'},
             "core/model.cpp: includes platform/window.h; the engine includes of platform/ only"),
            ("an engine include of a header whose code shows a window",
             {"core/model.cpp": '#include "core/model.h"\n#include "util/box.h"\n'},
             "core/model.cpp: includes util/box.h, which shows windows or reads keys "
             "(util/box.h > platform/window.h)"),
            ("an engine include of a folder the engine never includes, though its line names it",
             {"ARCHITECTURE.md": ARCHITECTURE.replace("- `core/` (util)", "- `core/` (util, widgets)")
                                             .replace("- `app/` (core, widgets)", "- `app/` (core)"),
              "core/CMakeLists.txt": "sorvel_subsystem(core LINKS util widgets)\n",
              "app/CMakeLists.txt": "sorvel_subsystem(app LINKS core)\n",
              "core/model_test.cpp": '#include "core/model.h"\n#include "widgets/bar.h"\n'},
             "core/model_test.cpp: includes widgets/bar.h; engine folders never include widgets/"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                files = dict(CLEAN)
                files.update(change)
                code, out = run("check_layers.py", files)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)


class CheckEventFlags(unittest.TestCase):
    def test_numbers_where_flags_are_written_are_found_and_other_numbers_pass(self):
        cases = [
            ("flags |= 0x10;", True),
            ("if (flags & 0x100) Redraw();", True),
            ("*flags = 0x40;", True),
            ("flags = (flags & ~0x100u) | kEventLayerPreview;", True),
            ("ApplyEventFlags(0x40);", True),
            ("host.applyEventFlags(flags | 0x1);", True),
            ("return kEventLayerList | 0x2;", True),
            ("constexpr uint32_t kPastedFlags = 0x9A0;", True),
            ("constexpr uint32_t kObjectFlagsAdded = 0x8091;", True),
            ("flags |= kEventNaviRedraw;", False),
            ("flags = 0;", False),
            ("const uint32_t s = (c >> shift) & 0xFF;", False),
            ("SetColor(0x808080);  // flags |= 0x10 in a comment", False),
            ("EXPECT_EQ(GetFlagCount(), 2);", False),
        ]
        for line, caught in cases:
            with self.subTest(line):
                code, out = run("check_event_flags.py", {"a/b.cpp": "void f() {\n    " + line + "\n}\n"})
                self.assertEqual(code, 1 if caught else 0, out)

    def test_the_header_that_names_the_bits_is_not_judged(self):
        header = "constexpr int32_t kEventLayerList = 0x1;\nconstexpr uint32_t kFlags = 0x3;\n"
        code, out = run("check_event_flags.py", {"document/event_flags.h": header})
        self.assertEqual(code, 0, out)


class ClangSyntaxCheck(unittest.TestCase):
    """The test programs' sources reach the compiler only through the unity files CMake writes;
    the check must see each of them, with the flags of its unity file."""

    def tree(self, root):
        unity = os.path.join(root, "build/core/Unity/unity_0_cxx.cxx")
        pch = os.path.join(root, "build/core/cmake_pch.hxx.cxx")
        write_tree(root, {
            "core/model.cpp": "int Model() { return 1; }\n",
            "core/model_test.cpp": "static int Helper() { return 2; }\nint ModelTest() { return Helper(); }\n",
            # A name clang does not know: the source that g++'s unity file hides must be named.
            "core/shape_test.cpp": "static int Helper() { return 3; }\nint ShapeTest() { return Helper() + NotDeclared; }\n",
            "build/core/Unity/unity_0_cxx.cxx": "/* generated by CMake */\n\n"
            f'#include "{root}/core/model_test.cpp"\n\n#include "{root}/core/shape_test.cpp"\n',
            "build/core/cmake_pch.hxx.cxx": "#error not a source of the tree\n",
        })
        build = os.path.join(root, "build")
        flags = "-std=c++20 -DTESTS=1 -Wall -fsanitize=address"
        entries = [
            {"directory": build, "file": os.path.join(root, "core/model.cpp"),
             "command": f"c++ -std=c++20 -o model.o -c {root}/core/model.cpp"},
            {"directory": build, "file": unity,
             "command": f"c++ {flags} -include {build}/cmake_pch.hxx -o unity.o -c {unity}"},
            {"directory": build, "file": pch, "command": f"c++ {flags} -o pch.o -c {pch}"},
        ]
        with open(os.path.join(build, "compile_commands.json"), "w") as f:
            json.dump(entries, f)
        return build, unity

    def test_a_unity_file_stands_for_its_sources_with_its_flags(self):
        with tempfile.TemporaryDirectory() as root:
            build, unity = self.tree(root)
            with open(os.path.join(build, "compile_commands.json")) as f:
                entries = clang_syntax_check.checked_sources(json.load(f))
            files = [os.path.relpath(e["file"], root) for e in entries]
            self.assertEqual(files, ["core/model.cpp", "core/model_test.cpp", "core/shape_test.cpp"])
            flags = clang_syntax_check.check_flags(entries[2], "clang++")
            self.assertIn("-DTESTS=1", flags)
            self.assertNotIn(unity, flags)
            self.assertFalse([f for f in flags if "sanitize" in f or "cmake_pch" in f], flags)

    def test_file_scope_names_two_sources_define_are_renamed_from_the_start(self):
        cases = [
            ("static int Helper() {", {"Helper"}),
            ("constexpr int32_t kPageW = 10;", {"kPageW"}),
            ("const char* const kNames[] = {", {"kNames"}),
            ("constexpr int kWidth = 1000, kHeight = 1400;", {"kWidth", "kHeight"}),
            ("struct LayerState {", {"LayerState"}),
            ("std::vector<std::pair<int, int>> Pairs(int n) {", {"Pairs"}),
            # Shared, not the source's own: a namespace, methods of two classes, a name a header gives.
            ("namespace tavu {", set()),
            ("void CFoo::Draw() {", set()),
            ("int SharedCount() {", set()),
            # An alias may be declared again; a name the source also reaches as a member stays.
            ("using TPaint = Fixture::TPaint;", set()),
            ("bool Fail() {\n    return reader.Fail();", set()),
            ("    int indented = 1;", set()),
        ]
        for line, renamed in cases:
            with self.subTest(line):
                with tempfile.TemporaryDirectory() as root:
                    write_tree(root, {"a.cpp": line + "\n", "b.cpp": line.replace("CFoo", "CBar") + "\n"})
                    files = [os.path.join(root, "a.cpp"), os.path.join(root, "b.cpp")]
                    got = clang_syntax_check.foreseen_clashes(files, {"SharedCount"})
                    self.assertEqual(got.get(files[1], set()), renamed)
                    self.assertNotIn(files[0], got)

    @unittest.skipUnless(clang_syntax_check.find_clang(None), "clang++ is not installed")
    def test_a_test_source_clang_rejects_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            build, _ = self.tree(root)
            result = subprocess.run([sys.executable, clang_syntax_check.__file__, build, "--jobs", "2"],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("3 sources checked", result.stdout)
            self.assertIn("1 rejected", result.stdout)
            self.assertIn("rejected: " + os.path.join(root, "core/shape_test.cpp"), result.stdout)
            self.assertNotIn("model_test.cpp", result.stdout.split("rejected")[-1])


if __name__ == "__main__":
    unittest.main()
