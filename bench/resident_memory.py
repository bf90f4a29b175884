#!/usr/bin/env python3
"""Resident memory of the game in a window under Xvfb after it has run for a while (30 s by
default), from VmRSS in /proc/PID/status, for every language. The languages run side by
side, each with its own data folder, on one Xvfb display.

    bench/resident_memory.py [--seconds 30] [--binary build/release/bin/hoardspire]
                             [--languages eng,kor,jpn,twn] [-- GAME ARGUMENTS...]
"""

import argparse
import subprocess
import sys
import time

from xvfb_game import Folders, Xvfb, find_binary, game_env, stop

LANGUAGES = ["eng", "kor", "jpn", "twn"]


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise SystemExit(f"/proc/{pid}/status has no {field} line")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--binary")
    parser.add_argument("--languages", default=",".join(LANGUAGES))
    parser.add_argument("game_args", nargs="*", help="passed on to the game (after --)")
    options = parser.parse_args()
    languages = [l for l in options.languages.split(",") if l]
    for language in languages:
        if language not in LANGUAGES:
            parser.error(f"--languages: '{language}' is not one of {', '.join(LANGUAGES)}")
    binary = find_binary(options.binary)
    results = {}
    with Xvfb() as xvfb:
        runs = []
        try:
            for language in languages:
                folders = Folders()
                process = subprocess.Popen([str(binary), "--language", language] + options.game_args,
                                           env=game_env(xvfb.display, folders),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                runs.append((language, folders, process))
            time.sleep(options.seconds)
            for language, _, process in runs:
                if process.poll() is not None:
                    raise SystemExit(f"the game in {language} ended early (code {process.returncode})")
                results[language] = (status_kb(process.pid, "VmRSS"), status_kb(process.pid, "VmHWM"))
        finally:
            for _, folders, process in runs:
                stop(process)
                folders.close()
    print(f"resident memory after {options.seconds:g} s in a window (MB = 2^20 bytes):")
    for language, (rss, peak) in results.items():
        print(f"  {language}: VmRSS {rss / 1024:.1f} MB (peak VmHWM {peak / 1024:.1f} MB)")
    print(f"largest VmRSS {max(r for r, _ in results.values()) / 1024:.1f} MB")


if __name__ == "__main__":
    sys.exit(main())
