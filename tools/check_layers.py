#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder that its own folder may not include.

The folders, their levels and what each may include are read from ARCHITECTURE.md at the root of
the tree: under each "## Level N" heading, one line per folder of the form

    - `folder/` (other/folder, another): what it holds

A folder may include its own headers, those of the folders in its parentheses, and whatever those
may include in turn; a folder in the parentheses must stand on a lower level. Tests and fuzz
targets follow the rule of their folder. Every C and C++ file of the tree is read, except the build
folders; an include that names no file of the tree (a system or generated header) is not judged.

Usage: check_layers.py [ROOT]   (ROOT defaults to the folder above this script)
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")
LEVEL_HEADING = re.compile(r"^##\s+Level\s+(\d+)\s*$")
FOLDER_LINE = re.compile(r"^-\s+`([A-Za-z0-9_./-]+?)/?`\s*(?:\(([^)]*)\))?\s*:")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


class TableError(Exception):
    pass


def read_table(path):
    """Returns {folder: (level, [folders it names])} from the level lists of ARCHITECTURE.md."""
    folders = {}
    level = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            heading = LEVEL_HEADING.match(line)
            if heading:
                level = int(heading.group(1))
                continue
            if line.startswith("#"):
                level = None
                continue
            entry = FOLDER_LINE.match(line)
            if not entry or level is None:
                continue
            folder = entry.group(1).strip("/")
            names = [n.strip().strip("`").strip("/") for n in (entry.group(2) or "").split(",")]
            if folder in folders:
                raise TableError(f"{path}:{number}: {folder}/ is listed twice")
            folders[folder] = (level, [n for n in names if n])
    if not folders:
        raise TableError(f"{path}: no folder lists under '## Level N' headings")
    for folder, (level, names) in folders.items():
        for name in names:
            if name not in folders:
                raise TableError(f"{path}: {folder}/ may include {name}/, which is not listed")
            if folders[name][0] >= level:
                raise TableError(f"{path}: {folder}/ (level {level}) names {name}/, "
                                 f"which is not on a lower level ({folders[name][0]})")
    return folders


def allowed_folders(folders):
    """Each folder with every folder it may include, itself included."""
    allowed = {}
    for folder in sorted(folders, key=lambda f: folders[f][0]):
        reach = {folder}
        for name in folders[folder][1]:
            reach |= allowed[name]
        allowed[folder] = reach
    return allowed


def folder_of(relative_path, folders):
    """The listed folder that holds the file (the longest match), or None."""
    directory = os.path.dirname(relative_path)
    best = None
    for folder in folders:
        if directory == folder or directory.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def source_files(root):
    for directory, subdirectories, files in os.walk(root):
        subdirectories[:] = sorted(d for d in subdirectories
                                   if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def resolve(root, including, target):
    """The tree path of an included file, or None when it is not a file of the tree."""
    for candidate in (target, os.path.join(os.path.dirname(including), target)):
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root, folders):
    """The includes that break the table, as printable lines."""
    allowed = allowed_folders(folders)
    faults = []
    for path in source_files(root):
        own = folder_of(path, folders)
        if own is None:
            faults.append(f"{path}: its folder is not listed in ARCHITECTURE.md")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                include = INCLUDE.match(line)
                if not include:
                    continue
                target = resolve(root, path, include.group(1))
                if target is None:
                    continue
                other = folder_of(target, folders)
                if other is None:
                    faults.append(f"{path}:{number}: includes {target}, whose folder is not listed "
                                  "in ARCHITECTURE.md")
                elif other not in allowed[own]:
                    faults.append(f"{path}:{number}: includes {target}, but {own}/ (level "
                                  f"{folders[own][0]}) may not include {other}/ (level "
                                  f"{folders[other][0]})")
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    try:
        folders = read_table(os.path.join(root, "ARCHITECTURE.md"))
    except (OSError, TableError) as e:
        print(e)
        return 2
    faults = check(root, folders)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers of ARCHITECTURE.md")
        return 1
    print("Every include keeps to the layers of ARCHITECTURE.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
