#!/usr/bin/env python3
"""Regenerates the game's art from tools/art and compares it byte for byte with assets/art.

Each generator writes into the assets/art folder next to its own tools/art folder when it is
given no output folder, so the generators are copied into a scratch tree of the same shape
and run there exactly as a developer runs them: the check needs no list of which script
writes which subfolder, and nothing is written into the source tree (not even __pycache__).
The generators run with site-packages switched off, so a script that imports anything
beyond the standard library fails here too.

Files under assets/art that no generator writes are listed, one path a line, in the
hand-made list (titles and frames drawn by hand, the folder's README); any other committed
file no generator writes is reported as extra.

usage: check_art.py --source SOURCE_DIR --work SCRATCH_DIR --hand-made LIST
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys


def files_under(root):
    """Every file under root, as '/'-separated paths relative to it."""
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def read_list(path):
    """The list's paths; '#' starts a comment. Exits naming the file and line of a bad entry."""
    entries = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            entry = line.split("#", 1)[0].strip()
            if not entry:
                continue
            if entry.startswith("/") or ".." in entry.split("/") or "\\" in entry:
                sys.exit("%s:%d: '%s' is not a path inside assets/art" % (path, number, entry))
            if entry in entries:
                sys.exit("%s:%d: '%s' is listed twice (first on line %d)" % (path, number, entry, entries[entry]))
            entries[entry] = number
    return entries


def report(title, paths, hint=None):
    if not paths:
        return
    print("%s (%d):" % (title, len(paths)))
    for p in sorted(paths):
        print("  assets/art/" + p)
    if hint:
        print("  -> " + hint)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--source", required=True, help="the source tree (has tools/art and assets/art)")
    parser.add_argument("--work", required=True, help="scratch folder, emptied first")
    parser.add_argument("--hand-made", required=True, help="list of assets/art files no generator writes")
    args = parser.parse_args()

    tools = os.path.join(args.source, "tools", "art")
    committed_root = os.path.join(args.source, "assets", "art")
    scripts = sorted(n for n in os.listdir(tools) if n.startswith("gen_") and n.endswith(".py"))
    if not scripts:
        sys.exit("no generators (gen_*.py) in " + tools)

    shutil.rmtree(args.work, ignore_errors=True)
    work_tools = os.path.join(args.work, "tools", "art")
    os.makedirs(work_tools)
    for name in os.listdir(tools):
        if name.endswith(".py"):
            shutil.copy2(os.path.join(tools, name), work_tools)

    failed = False
    for name in scripts:
        # -I: no PYTHON* variables or user site; -S: no site-packages; -B: no bytecode files.
        run = subprocess.run([sys.executable, "-I", "-S", "-B", os.path.join(work_tools, name)],
                             cwd=args.work, capture_output=True, text=True)
        if run.returncode != 0:
            failed = True
            print("tools/art/%s failed (exit %d):\n%s" % (name, run.returncode, run.stderr.rstrip()))
    if failed:
        return 1

    generated_root = os.path.join(args.work, "assets", "art")
    generated = files_under(generated_root) if os.path.isdir(generated_root) else set()
    committed = files_under(committed_root)
    hand_made = read_list(args.hand_made)

    differ = {p for p in generated & committed
              if not filecmp.cmp(os.path.join(generated_root, p), os.path.join(committed_root, p), shallow=False)}
    missing = generated - committed
    extra = committed - generated - set(hand_made)
    listed_but_generated = set(hand_made) & generated
    listed_but_absent = set(hand_made) - committed - generated

    regenerate = "run the generators again (python3 tools/art/gen_*.py) and commit what they write"
    report("differ from what tools/art writes", differ, regenerate + ", or fix the script")
    report("written by tools/art but not committed", missing, regenerate)
    report("committed but written by no generator", extra,
           "make a generator write it, or list it in %s if it is drawn by hand" % args.hand_made)
    report("listed as hand-made but written by a generator", listed_but_generated,
           "take it off " + args.hand_made)
    report("listed as hand-made but not in assets/art", listed_but_absent, "take it off " + args.hand_made)
    if differ or missing or extra or listed_but_generated or listed_but_absent:
        print("regenerated art is in " + generated_root)
        return 1
    print("assets/art matches tools/art: %d generated files from %d scripts, %d hand-made"
          % (len(generated), len(scripts), len(hand_made)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
