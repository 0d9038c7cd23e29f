#!/usr/bin/env python3
"""Fails when the engine or the game holds mutable static storage that the allowlist does not name.

Several worlds may run in one process, each on its own thread, so the engine and the game keep
their state in the world. This lists, from the built archives, every object with static storage
in a writable section (.data, .bss and their named variants, common symbols) and compares it with
scripts/static-state-allow.txt. Read-only sections (.rodata, .data.rel.ro: constants, vtables,
typeinfo) hold nothing to race on; thread_local objects (.tdata, .tbss) are per thread and allowed.

What is left out, and why:
  - guard variables: each guards a function-local static that is listed itself;
  - DW.ref.*: the compiler's pointers to the exception personality routine;
  - names in the namespaces of the standard and third-party libraries (std, __gnu_cxx, fmt,
    spdlog, nlohmann, CLI, testing, httplib, pqxx): their headers' state is theirs to keep thread-safe.

Usage: scripts/check-static-state.py [build-dir] [--allow FILE] [--list]
  build-dir defaults to build/default. --list prints every symbol found (allowed ones too).
Every archive libeggstorm_*.a is checked but the desktop front end (sdl: one per process, it
keeps SDL's process state) and the app (main's pieces, one per process).
"""

import argparse
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SKIPPED_ARCHIVES = {"libeggstorm_sdl.a", "libeggstorm_app.a"}
LIBRARY_NAMESPACES = ("std::", "__gnu_cxx::", "__cxxabiv1::", "fmt::", "spdlog::", "nlohmann::", "CLI::",
                      "testing::", "httplib::", "pqxx::")


def writable(section):
    if section == "*COM*":
        return True
    if section.startswith(".data.rel.ro"):
        return False
    return any(section == s or section.startswith(s + ".") for s in (".data", ".bss"))


def per_thread(section):
    return any(section == s or section.startswith(s + ".") for s in (".tdata", ".tbss"))


def noise(name):
    return name.startswith("guard variable for ") or name.startswith("DW.ref.") or \
        name.startswith(LIBRARY_NAMESPACES)


# objdump -t: "<address> <7 flag characters> <section>\t<size> <name>"
SYMBOL = re.compile(r"^[0-9a-f]+ (.{7}) (\S+)\t[0-9a-f]+ (?:\.hidden )?(.*)$")


def symbols(archives):
    """(archive, member, flags, section, name) of every defined object."""
    out = subprocess.run(["objdump", "-t", "-C"] + archives, check=True, capture_output=True,
                         text=True).stdout
    archive = member = None
    for line in out.splitlines():
        if line.startswith("In archive "):
            archive = os.path.basename(line[len("In archive "):].rstrip(":"))
            continue
        if "file format" in line:
            member = line.split(":", 1)[0]
            continue
        m = SYMBOL.match(line)
        # Leave out section and debugging symbols (d), functions and files (F, f); objects are
        # typed O, thread_local ones untyped.
        if not m or m.group(1)[5] == "d" or m.group(1)[6] in "Ff" or m.group(2) == "*UND*":
            continue
        yield archive, member, m.group(1), m.group(2), m.group(3)


def read_allowlist(path):
    """Patterns (with * as wildcard) and the line they are on; every block needs a comment."""
    entries, problems = [], []
    commented = False
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line:
                commented = False
                continue
            if line.startswith("#"):
                commented = True
                continue
            pattern = line.split("  #", 1)[0].strip()
            if not commented and "  #" not in line:
                problems.append(f"{path}:{number}: '{pattern}' has no comment saying why")
            regex = re.compile("^" + ".*".join(re.escape(p) for p in pattern.split("*")) + "$")
            entries.append((pattern, regex, number))
    return entries, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", nargs="?", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--allow", default=os.path.join(HERE, "static-state-allow.txt"))
    parser.add_argument("--list", action="store_true", help="print every symbol found")
    args = parser.parse_args()

    archives = sorted(a for a in glob.glob(os.path.join(args.build_dir, "libeggstorm_*.a"))
                      if os.path.basename(a) not in SKIPPED_ARCHIVES)
    if not archives:
        print(f"check-static-state: no libeggstorm_*.a in {args.build_dir}; build first", file=sys.stderr)
        return 2
    entries, problems = read_allowlist(args.allow)

    found = {}  # (archive, name) -> (section, members)
    thread_locals = set()
    for archive, member, _flags, section, name in symbols(archives):
        if noise(name):
            continue
        if per_thread(section):
            thread_locals.add((archive, name))
        elif writable(section):
            kind = "common" if section == "*COM*" else section.split(".")[1]  # data or bss
            found.setdefault((archive, name), (kind, set()))[1].add(member)

    used = set()
    unlisted = []
    for (archive, name), (section, members) in sorted(found.items()):
        hit = next((e for e in entries if e[1].match(name)), None)
        if hit:
            used.add(hit[0])
        else:
            unlisted.append((archive, name, section, members))
        if args.list:
            print(f"{'allowed' if hit else 'NEW    '} {archive}: {name} [.{section}]")
    if args.list:
        for archive, name in sorted(thread_locals):
            print(f"thread  {archive}: {name}")

    for pattern, _regex, number in entries:
        if pattern not in used:
            print(f"check-static-state: note: {os.path.basename(args.allow)}:{number}: '{pattern}' matches "
                  "nothing any more; drop it", file=sys.stderr)
    for p in problems:
        print(f"check-static-state: {p}", file=sys.stderr)
    if unlisted:
        print("check-static-state: mutable static storage not on the allowlist "
              f"({os.path.relpath(args.allow, ROOT)}):", file=sys.stderr)
        for archive, name, section, members in unlisted:
            print(f"  {archive} ({', '.join(sorted(members))}): {name} [.{section}]", file=sys.stderr)
        print("Keep such state in the world (a member of the component or system, or a world service);\n"
              "per-thread scratch may be thread_local. See CONVENTIONS.md.", file=sys.stderr)
    if unlisted or problems:
        return 1
    print(f"check-static-state: {len(archives)} archives, {len(found)} allowed mutable statics, "
          f"{len(thread_locals)} thread_local")
    return 0


if __name__ == "__main__":
    sys.exit(main())
