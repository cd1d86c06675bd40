#!/usr/bin/env python3
"""Checks that every source of the tree compiles with clang as well as with g++.

Reads the compile commands of a build (compile_commands.json, which CMake writes) and has clang++
check every source with -fsyntax-only: clang parses and checks the code but generates nothing.

Checking each source on its own would cost half of a whole build, nearly all of it spent on the
same system headers again and again. So the sources of one folder that share their flags are
checked together, as one translation unit that includes them all. Such a batch can also fail
because two of its sources clash. Helpers of the same name in two files are renamed in the later
one (a macro around its include): from the start where both define it at file scope for
themselves, otherwise once clang reports the clash, and the batch is checked again; for other
clashes (two headers that are never included together) the sources that the errors come from are
checked on their own and the others together again, so a source is reported only when clang
rejects it by itself.
(Together, a source could also lean on an include that another one made; so it can in the g++
build's own batches, and a g++ build with SORVEL_SOURCE_BATCH and SORVEL_TEST_BATCH at 1, which
compiles every source by itself, catches that.) The sources that the build compiles in batches of
its own (CMake's unity files: the libraries' and the test programs') are checked as the others,
each with the flags of its batch.

usage: clang_syntax_check.py <build folder> [--jobs N] [--clang clang++-14] [--batch N] [--no-foresee]
"""

import argparse
import collections
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

# Flags that belong to producing an object, not to checking the source.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}
EXTRA = ["-Wno-unknown-warning-option"]
# The noise image is computed while compiling, beyond clang's default limit of constant-evaluation
# steps (image/CMakeLists.txt gives clang builds the same). Only that source gets the higher limit:
# with it, clang also tries to evaluate at compile time every initializer that merely could be
# constant, and a loop over a page of pixels then takes minutes instead of failing at once.
LONG_CONSTANT_EVALUATION = ("image/noise_image.cpp",)
CONSTEXPR_STEPS = ["-fconstexpr-steps=100000000"]


def check_flags(entry, clang):
    """The flags of a compile command with clang in place of the compiler, without the source."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = []
    skip = False
    for i, arg in enumerate(args[1:], start=1):
        if skip:
            skip = False
            continue
        if arg in DROP_WITH_VALUE:
            skip = True
            continue
        # The precompiled standard headers are g++'s own format: clang parses the sources with
        # their own includes.
        if arg == "-include" and i + 1 < len(args) and args[i + 1].endswith("cmake_pch.hxx"):
            skip = True
            continue
        if arg == "-Winvalid-pch":
            continue
        # Sanitizers change the code made, not what is accepted.
        if arg in DROP or arg.startswith("-fsanitize") or arg == entry.get("compiled", entry["file"]):
            continue
        out.append(arg)
    extra = EXTRA + (CONSTEXPR_STEPS if entry["file"].endswith(LONG_CONSTANT_EVALUATION) else [])
    return tuple(out + extra)


# Names that two sources of a batch both define for themselves ("static" helpers, anonymous
# namespaces, file constants) are renamed in the later source by a macro around its include. The
# clash is told by one of these errors; the last one names no name, which then stands at the
# error's place.
CLASH = re.compile(r"error: (?:redefinition of|call to) '([A-Za-z_][A-Za-z_0-9]*)'")
CLASH_AT = re.compile(r"^(.+?):(\d+):(\d+): error: functions that differ only in their return type")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
# Rounds of renaming before the sources that still fail are checked alone.
MOST_RENAMING_ROUNDS = 4


def clash_name(text):
    """The name that an error says two sources both define; None for any other error."""
    m = CLASH.search(text)
    if m:
        return m.group(1)
    m = CLASH_AT.match(text)
    if not m:
        return None
    try:
        with open(m.group(1), errors="replace") as f:
            line = f.read().splitlines()[int(m.group(2)) - 1]
    except (OSError, IndexError):
        return None
    name = IDENTIFIER.match(line, int(m.group(3)) - 1)
    return name.group(0) if name else None


# The entry point every fuzz target defines: renamed in each of them from the start.
FUZZ_ENTRY = "LLVMFuzzerTestOneInput"


def source_text(path, cache={}):
    if path not in cache:
        try:
            with open(path, errors="replace") as f:
                cache[path] = f.read()
        except OSError:
            cache[path] = ""
    return cache[path]


def defines_at_file_scope(path, name):
    """Whether a line of the source that starts at its first column names `name` (where this
    tree's sources define their file-scope functions, constants and types)."""
    word = re.compile(r"^[^\s#/}].*\b" + re.escape(name) + r"\b", re.M)
    return word.search(source_text(path)) is not None


# A batch that fails on a clash is parsed again with the name renamed, which costs a whole parse
# of the batch. The clashes most batches meet are foreseen instead: a name that two sources of a
# batch define at file scope, unqualified, is renamed in the later sources from the start, unless
# a header declares it at file scope without defining it (a function or variable that the sources
# share, which one of them defines for the others) or the source names it qualified as well (a
# member of the same name, which the macro would rename too). A wrong guess costs time only: the
# source then fails and is checked alone.
LOCAL_DEFINITION = re.compile(
    r"^(?!(?:namespace|using|return|typedef|friend)\b)(?:(?:static|inline|constexpr|const|template\s*<[^>]*>)\s+)*"
    r"[A-Za-z_][\w:<>,]*(?:<[^;{}()]*>)?(?:[\s*&]+const\b)?[\s*&]+([A-Za-z_]\w*)\s*(?:\(|=|\[|\{)"
    r"|^(?:struct|class|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)\s*[{:]", re.M)
# The further names of a constant's line: "constexpr int kWidth = 1000, kHeight = 1400;".
CONSTANTS_LINE = re.compile(r"^(?:static\s+)?(?:constexpr|const)\b([^;(){}]*);", re.M)
FURTHER_NAME = re.compile(r",\s*([A-Za-z_]\w*)\s*=")
NOT_NAMES = {"namespace", "return", "operator", "main"}
# A declaration without a body: "int Count(int a);", "extern const char* kName;".
DECLARATION = re.compile(
    r"^(?!return\b)[\w:<>,]+(?:[ \t]+[\w:<>,]+)*[ \t*&]+([A-Za-z_]\w*)[ \t]*\([^;{}]*\)[ \t\w]*;"
    r"|^extern[ \t][^;(=]*?\b([A-Za-z_]\w*)[ \t]*(?:\[[^\]]*\])?[ \t]*;", re.M)


def header_names(root, cache={}):
    """Every name that a header of the tree under `root` declares without defining it."""
    if root not in cache:
        names = set()
        for directory, subdirectories, files in os.walk(root):
            subdirectories[:] = [d for d in subdirectories if not d.startswith((".", "build"))]
            for file in files:
                if file.endswith((".h", ".hpp")):
                    text = source_text(os.path.join(directory, file))
                    names.update(n for m in DECLARATION.finditer(text) for n in m.groups() if n)
        cache[root] = names
    return cache[root]


def foreseen_clashes(files, shared):
    """For each source of a batch, the names it defines that an earlier source defines too."""
    seen = set()
    renames = {}
    for file in files:
        text = source_text(file)
        names = {n for m in LOCAL_DEFINITION.finditer(text) for n in m.groups() if n}
        names.update(n for m in CONSTANTS_LINE.finditer(text) for n in FURTHER_NAME.findall(m.group(1)))
        names -= shared | NOT_NAMES
        names = {n for n in names if not re.search(r"(?:::|\.|->)\s*" + n + r"\b", text)}
        if names & seen:
            renames[file] = names & seen
        seen |= names
    return renames


class Checker:
    def __init__(self, clang, work):
        self.clang = clang
        self.work = work
        self.count = 0
        self.alone = 0

    def run(self, flags, directory, source):
        command = [self.clang, "-fsyntax-only", "-ferror-limit=0", *flags, source]
        result = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True)
        return result.returncode == 0, result.stdout

    def check(self, batch):
        """(sources rejected with their messages, batches to check again)."""
        flags, directory, files, renames, rounds = batch
        if len(files) == 1:
            self.alone += 1
            ok, output = self.run(flags, directory, files[0])
            return ([] if ok else [(files[0], output)]), []
        self.count += 1
        unity = os.path.join(self.work, f"batch{self.count}.cpp")
        line_of = {}
        lines = []
        for file in files:
            names = sorted(renames.get(file, ()))
            lines += [f"#define {n} {n}_unity{len(line_of)}" for n in names]
            lines.append(f'#include "{file}"')
            line_of[len(lines)] = file
            lines += [f"#undef {n}" for n in names]
        with open(unity, "w") as f:
            f.write("\n".join(lines) + "\n")
        ok, output = self.run(flags, directory, unity)
        os.remove(unity)
        if ok:
            return [], []
        # Every diagnostic is preceded by the line of the batch whose source it comes through.
        through = re.compile(re.escape(unity) + r":(\d+):")
        culprits = []
        renamed = {f: set(n) for f, n in renames.items()}
        added = False
        member = None
        for text in output.splitlines():
            m = through.search(text)
            if m:
                member = line_of.get(int(m.group(1)))
                continue
            if member is None or "error:" not in text:
                continue
            if member not in culprits:
                culprits.append(member)
            # The clash may lie in a header that this source includes first.
            name = clash_name(text)
            if name and name not in renamed.setdefault(member, set()):
                renamed[member].add(name)
                added = True
        # A name that two sources define is often defined by more of the batch: it is renamed at
        # once in every later source that defines it at file scope, instead of one more source a
        # round. (A source that only uses it would then use a name that does not exist: that source
        # fails and is checked alone, which costs time but changes no verdict.)
        clashing = set().union(*[n - set(renames.get(m, ())) for m, n in renamed.items()]) if renamed else set()
        for name in clashing:
            definers = [f for f in files if defines_at_file_scope(f, name)]
            for f in definers[1:]:
                if name not in renamed.setdefault(f, set()):
                    renamed[f].add(name)
                    added = True
        if added and rounds < MOST_RENAMING_ROUNDS:
            return [], [(flags, directory, files, renamed, rounds + 1)]
        if not culprits:
            half = len(files) // 2
            return [], [(flags, directory, files[:half], renames, rounds), (flags, directory, files[half:], renames, rounds)]
        again = [(flags, directory, [f], {}, 0) for f in culprits]
        rest = [f for f in files if f not in culprits]
        if rest:
            again.append((flags, directory, rest, renames, rounds))
        return [], again


# A file that CMake writes to compile several sources as one (the test programs' batches,
# UNITY_BUILD): one include line per source.
UNITY_FILE = re.compile(r"/Unity/unity_[^/]*\.(?:cxx|cpp)$")
UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def checked_sources(entries):
    """The compile commands of every source, one entry per source: a unity file stands for the
    sources it includes, each with its flags ("compiled" names the file that the command compiles).
    The precompiled headers' own entries are not sources of the tree."""
    out = []
    for e in entries:
        file = e["file"]
        if UNITY_FILE.search(file):
            for source in UNITY_INCLUDE.findall(source_text(file)):
                out.append(dict(e, file=source, compiled=file))
        elif file.endswith((".cpp", ".cc")):
            out.append(e)
    return out


def find_clang(requested):
    for name in ([requested] if requested else ["clang++-14", "clang++"]):
        path = shutil.which(name)
        if path:
            return path
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--clang")
    parser.add_argument("--batch", type=int, default=32, help="most sources checked together")
    parser.add_argument("--no-foresee", dest="foresee", action="store_false",
                        help="rename only the clashes that clang reports")
    options = parser.parse_args()
    clang = find_clang(options.clang)
    if not clang:
        print("clang++ is not installed (Debian package clang)", file=sys.stderr)
        return 1
    with open(os.path.join(options.build, "compile_commands.json")) as f:
        entries = checked_sources(json.load(f))

    groups = collections.defaultdict(list)
    for e in entries:
        key = (check_flags(e, clang), e["directory"], os.path.dirname(e["file"]))
        if e["file"] not in groups[key]:
            groups[key].append(e["file"])
    shared = header_names(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    batches = []
    for (flags, directory, _), files in sorted(groups.items(), key=lambda g: -len(g[1])):
        files.sort()
        for i in range(0, len(files), options.batch):
            chunk = files[i:i + options.batch]
            renames = foreseen_clashes(chunk, shared) if options.foresee else {}
            for f in chunk:
                if f.endswith("_fuzz.cpp"):
                    renames.setdefault(f, set()).add(FUZZ_ENTRY)
            batches.append((flags, directory, chunk, renames, 0))

    work = os.path.abspath(os.path.join(options.build, "clang_syntax_check"))
    os.makedirs(work, exist_ok=True)
    checker = Checker(clang, work)
    start = time.time()
    rejected = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        pending = {pool.submit(checker.check, b) for b in batches}
        while pending:
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                failures, again = future.result()
                rejected.extend(failures)
                pending |= {pool.submit(checker.check, b) for b in again}
    for file, output in sorted(rejected):
        print(output, end="")
    sources = sum(len(b[2]) for b in batches)
    print(f"{sources} sources checked with {os.path.basename(clang)} in {time.time() - start:.0f}s on"
          f" {options.jobs} jobs ({checker.count} batches); {len(rejected)} rejected")
    for file, _ in sorted(rejected):
        print("  rejected:", file)
    print(f"{checker.alone} sources checked alone")
    return 1 if rejected else 0


if __name__ == "__main__":
    sys.exit(main())
