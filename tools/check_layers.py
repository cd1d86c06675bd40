#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder that its own folder may not include.

The folders, their levels and what each may include are read from ARCHITECTURE.md at the root of
the tree: under each "## Level N" heading, one line per folder of the form

    - `folder/` (other/folder, another): what it holds

A folder may include its own headers, those of the folders in its parentheses, and whatever those
may include in turn; a folder in the parentheses must stand on a lower level. Tests and fuzz
targets follow the rule of their folder. Every C and C++ file of the tree is read, except the build
folders; an include that names no file of the tree (a system or generated header) is not judged.

Each folder in the parentheses must be used: the folder includes a header that the others named
there do not allow. A folder whose description begins with "planned" has no code yet; every other
listed folder exists. A folder's CMakeLists.txt links, after LINKS in its sorvel_subsystem() call,
the subsystems of exactly the folders its line names (a PART_OF subsystem stands for one of them).

The engine folders show no windows and read no keys. Two lines of ARCHITECTURE.md name them and the
platform headers they may include (shell patterns):

    - Engine folders: `image/`, `document/`
    - Engine platform headers: `platform/fs_*.h`, `platform/gdi_*.h`
    - Engine folders never include: `widgets/`

(a line may go on, indented, on the next ones). A file of an engine folder, tests aside, includes of
platform/ only those headers, and of the other folders outside the engine no header that shows a
window or reads the keys: one that, or whose source file of the same name, includes another
platform header or such a header in turn. No file of an engine folder, its tests included, includes
a header of a folder that the third line names.

Usage: check_layers.py [ROOT]   (ROOT defaults to the folder above this script)
"""

import fnmatch
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")
LEVEL_HEADING = re.compile(r"^##\s+Level\s+(\d+)\s*$")
FOLDER_LINE = re.compile(r"^-\s+`([A-Za-z0-9_./-]+?)/?`\s*(?:\(([^)]*)\))?\s*:\s*(.*)$")
ENGINE_LINE = re.compile(r"^-\s+Engine (folders never include|folders|platform headers):(.*)$")
BACKTICKED = re.compile(r"`([^`]+)`")
SUBSYSTEM_CALL = re.compile(r"sorvel_subsystem\(([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


class TableError(Exception):
    pass


def read_table(path, planned=None):
    """Returns {folder: (level, [folders it names])} from the level lists of ARCHITECTURE.md; the
    folders marked planned are added to the set planned when one is given."""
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
            if planned is not None and entry.group(3).lower().startswith("planned"):
                planned.add(folder)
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


def direct_uses(root, folders):
    """{folder: the other listed folders whose files it includes}."""
    uses = {folder: set() for folder in folders}
    for path in source_files(root):
        own = folder_of(path, folders)
        if own is None:
            continue
        for target in includes_of(root, path):
            other = folder_of(target, folders)
            if other is not None and other != own:
                uses[own].add(other)
    return uses


def includes_of(root, path):
    """The files of the tree that a file includes."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for line in f:
            include = INCLUDE.match(line)
            if include:
                target = resolve(root, path, include.group(1))
                if target is not None:
                    found.append(target)
    return found


def has_sources(root, folder):
    directory = os.path.join(root, folder)
    return os.path.isdir(directory) and any(
        name.endswith(SOURCE_SUFFIXES) for name in os.listdir(directory))


def check_parents(root, folders, planned):
    """Folders named in parentheses that the folder does not use, and listed folders that are
    missing or, planned, already hold code."""
    allowed = allowed_folders(folders)
    uses = direct_uses(root, folders)
    faults = []
    for folder, (_, names) in sorted(folders.items()):
        if folder in planned:
            if has_sources(root, folder):
                faults.append(f"ARCHITECTURE.md: {folder}/ holds code but is marked planned")
            continue
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"ARCHITECTURE.md: {folder}/ does not exist; mark it planned or remove it")
            continue
        for name in names:
            others = {folder}
            for other in names:
                if other != name:
                    others |= allowed[other]
            if not uses[folder] - others:
                faults.append(f"ARCHITECTURE.md: {folder}/ names {name}/ but includes nothing that "
                              "only it allows")
    return faults


def subsystem_calls(root, folders):
    """{folder: (subsystem name, [LINKS], PART_OF or None)} from the folders' CMakeLists.txt."""
    calls = {}
    for folder in folders:
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            call = SUBSYSTEM_CALL.search(re.sub(r"#.*", "", f.read()))
        if not call:
            continue
        words = call.group(1).split()
        links, part_of, key = [], None, None
        for word in words[1:]:
            if word in ("QT", "LIBS", "LINKS", "PART_OF"):
                key = word
            elif key == "LINKS":
                links.append(word)
            elif key == "PART_OF":
                part_of = word
        calls[folder] = (words[0], links, part_of)
    return calls


def check_links(root, folders):
    """CMakeLists.txt files whose links differ from the folder's line."""
    calls = subsystem_calls(root, folders)
    folder_of_name = {name: folder for folder, (name, _, _) in calls.items()}
    faults = []
    for folder, (name, links, part_of) in sorted(calls.items()):
        where = f"{folder}/CMakeLists.txt"
        linked = set()
        for link in links + ([part_of] if part_of else []):
            if link not in folder_of_name:
                faults.append(f"{where}: links {link}, which no listed folder builds")
            else:
                linked.add(folder_of_name[link])
        named = set(folders[folder][1])
        if linked != named:
            faults.append(f"{where}: links {', '.join(sorted(linked)) or 'nothing'} but ARCHITECTURE.md "
                          f"names {', '.join(sorted(named)) or 'nothing'} for {folder}/")
    return faults


def read_engine_rules(path):
    """(engine folders, platform header patterns, folders the engine never includes) from the Engine
    lines of ARCHITECTURE.md."""
    found = {"folders": [], "platform headers": [], "folders never include": []}
    key = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = ENGINE_LINE.match(line)
            if entry:
                key = entry.group(1)
                text = entry.group(2)
            elif key and line.startswith("  ") and line.strip():
                text = line
            else:
                key = None
                continue
            found[key] += [name if key == "platform headers" else name.strip("/")
                           for name in BACKTICKED.findall(text)]
    return found["folders"], found["platform headers"], found["folders never include"]


def check_engine(root, folders, engine, allowed_headers, forbidden=()):
    """Includes by engine files of headers that show windows or read keys, or of a folder the
    engine never includes."""
    if not engine:
        return []
    faults = [f"ARCHITECTURE.md: the engine folder {folder}/ is not listed"
              for folder in engine if folder not in folders]
    faults += [f"ARCHITECTURE.md: the folder {folder}/ that the engine never includes is not listed"
               for folder in forbidden if folder not in folders]
    engine = set(engine) & set(folders)

    def allowed(header):
        return any(fnmatch.fnmatchcase(header, pattern) for pattern in allowed_headers)

    includes = {}

    def included(path):
        if path not in includes:
            includes[path] = includes_of(root, path) if os.path.isfile(os.path.join(root, path)) else []
        return includes[path]

    facing = {}

    def window_facing(header, seen=()):
        """The chain of includes by which a header (or its source) reaches a forbidden platform
        header, or None."""
        if header in facing:
            return facing[header]
        if header in seen:
            return None
        facing_chain = None
        stem, _ = os.path.splitext(header)
        for source in (header, stem + ".cpp"):
            for target in included(source):
                owner = folder_of(target, folders)
                if owner == "platform":
                    if not allowed(target):
                        facing_chain = [target]
                elif owner not in engine and target != header:
                    chain = window_facing(target, seen + (header,))
                    if chain:
                        facing_chain = [target] + chain
                if facing_chain:
                    break
            if facing_chain:
                break
        facing[header] = facing_chain
        return facing_chain

    for path in source_files(root):
        if folder_of(path, folders) not in engine:
            continue
        test = path.endswith("_test.cpp")
        for target in included(path):
            owner = folder_of(target, folders)
            if owner in forbidden:
                faults.append(f"{path}: includes {target}; engine folders never include {owner}/")
            elif test:
                continue
            elif owner == "platform":
                if not allowed(target):
                    faults.append(f"{path}: includes {target}; the engine includes of platform/ only "
                                  "files, fonts, drawing and plain types")
            elif owner not in engine:
                chain = window_facing(target)
                if chain:
                    faults.append(f"{path}: includes {target}, which shows windows or reads keys ("
                                  + " > ".join([target] + chain) + ")")
    return faults


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    planned = set()
    try:
        folders = read_table(os.path.join(root, "ARCHITECTURE.md"), planned)
    except (OSError, TableError) as e:
        print(e)
        return 2
    architecture = os.path.join(root, "ARCHITECTURE.md")
    engine, engine_headers, engine_never = read_engine_rules(architecture)
    faults = (check(root, folders) + check_parents(root, folders, planned) + check_links(root, folders)
              + check_engine(root, folders, engine, engine_headers, engine_never))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) break the layers of ARCHITECTURE.md")
        return 1
    print("Every include and link keeps to the layers of ARCHITECTURE.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
