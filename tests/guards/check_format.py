#!/usr/bin/env python3
"""Checks that the C++ sources are formatted with the repository's .clang-format.

Runs `clang-format --dry-run -Werror` on every *.cpp, *.hpp and *.h under src/, app/, tests/
and bench/: the files git tracks in a git checkout (so a half-written file of your own that
is not added yet does not fail the check), else every such file on disk. Only clang-format
14 is accepted: other versions lay out the same style differently, and the tree is
formatted with Debian 12's clang-format package.

usage: check_format.py --source SOURCE_DIR --clang-format PROGRAM
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

FOLDERS = ("src", "app", "tests", "bench")
SUFFIXES = (".cpp", ".hpp", ".h")
REQUIRED_MAJOR = 14


def tracked_files(source):
    """The tracked sources, or None when source is not a git checkout (or git is missing)."""
    git = shutil.which("git")
    if not git:
        return None
    patterns = ["%s/*%s" % (folder, suffix) for folder in FOLDERS for suffix in SUFFIXES]
    run = subprocess.run([git, "-C", source, "ls-files", "-z", "--"] + patterns, capture_output=True)
    if run.returncode != 0:
        return None
    return [p for p in run.stdout.decode("utf-8").split("\0") if p]


def files_on_disk(source):
    found = []
    for folder in FOLDERS:
        for parent, dirs, names in os.walk(os.path.join(source, folder)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SUFFIXES):
                    found.append(os.path.relpath(os.path.join(parent, name), source).replace(os.sep, "/"))
    return found


def clang_format_major(program):
    try:
        run = subprocess.run([program, "--version"], capture_output=True, text=True)
    except OSError as e:
        sys.exit("cannot run clang-format '%s': %s" % (program, e.strerror))
    m = re.search(r"clang-format version (\d+)\.", run.stdout)
    if run.returncode != 0 or not m:
        sys.exit("'%s --version' did not name a clang-format version:\n%s" % (program, run.stdout + run.stderr))
    return int(m.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--source", required=True, help="the source tree (has .clang-format)")
    parser.add_argument("--clang-format", required=True, help="the clang-format program")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.source, ".clang-format")):
        sys.exit("no .clang-format in " + args.source)
    major = clang_format_major(args.clang_format)
    if major != REQUIRED_MAJOR:
        sys.exit("%s is clang-format %d; the tree is formatted with clang-format %d (Debian 12's "
                 "clang-format package)" % (args.clang_format, major, REQUIRED_MAJOR))

    files = tracked_files(args.source)
    if files is None:
        print("not a git checkout: checking every source file under " + ", ".join(FOLDERS))
        files = files_on_disk(args.source)
    # A tracked file deleted in the working tree is someone's change in progress, not a fault.
    files = [f for f in files if os.path.isfile(os.path.join(args.source, f))]
    if not files:
        sys.exit("no C++ sources found under " + ", ".join(FOLDERS) + " in " + args.source)

    def check(path):
        run = subprocess.run([args.clang_format, "--dry-run", "-Werror", path],
                             cwd=args.source, capture_output=True, text=True)
        return path, run.returncode, run.stderr

    workers = min(4, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        results = list(pool.map(check, files))

    unformatted = [path for path, code, _ in results if code != 0]
    if unformatted:
        print("not formatted with .clang-format (%d of %d files):" % (len(unformatted), len(files)))
        for path in unformatted:
            print("  " + path)
        first = next(err for _, code, err in results if code != 0)
        print("first differences:\n" + "\n".join(first.splitlines()[:9]))
        print("-> clang-format -i FILE (clang-format %d), then commit" % REQUIRED_MAJOR)
        return 1
    print("%d files formatted with .clang-format" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
