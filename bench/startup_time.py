#!/usr/bin/env python3
"""Start to first presented frame of the game in a window under Xvfb, the way a player waits
for it: from just before exec to the end of the first SDL_RenderPresent, as the game reports
it on the monotonic clock when HS_REPORT_FIRST_FRAME is set. One untimed warm-up run creates
the player's data (a returning player) and fills the page cache; then N timed runs, median.
--cold-cache empties the game's cache folder before every run, as at the very first start.

    bench/startup_time.py [--runs 11] [--binary build/release/bin/hoardspire] [--language eng]
                          [--cold-cache] [-- GAME ARGUMENTS...]
"""

import argparse
import re
import shutil
import statistics
import subprocess
import sys
import time

from xvfb_game import Folders, Xvfb, find_binary, game_env, stop

STAMP = re.compile(r"first frame presented at monotonic (\d+) ns")


def one_run(binary, display, folders, language, extra):
    args = [str(binary)] + extra
    if language:
        args += ["--language", language]
    env = game_env(display, folders, {"HS_REPORT_FIRST_FRAME": "1"})
    start = time.monotonic_ns()
    process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        for line in process.stderr:
            match = STAMP.search(line)
            if match:
                return (int(match.group(1)) - start) / 1e6
        raise SystemExit(f"{binary} ended (code {process.wait()}) without reporting its first frame")
    finally:
        stop(process)
        process.stderr.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--binary")
    parser.add_argument("--language", choices=["eng", "kor", "jpn", "twn"])
    parser.add_argument("--cold-cache", action="store_true")
    parser.add_argument("game_args", nargs="*", help="passed on to the game (after --)")
    options = parser.parse_args()
    if options.runs < 1:
        parser.error("--runs must be at least 1")
    binary = find_binary(options.binary)
    with Xvfb() as xvfb, Folders() as folders:
        one_run(binary, xvfb.display, folders, options.language, options.game_args)
        times = []
        for _ in range(options.runs):
            if options.cold_cache:
                shutil.rmtree(folders.cache)
                folders.cache.mkdir()
            times.append(one_run(binary, xvfb.display, folders, options.language, options.game_args))
    print("start to first presented frame (ms): " + " ".join(f"{t:.1f}" for t in times))
    print(f"median {statistics.median(times):.1f} ms, min {min(times):.1f}, max {max(times):.1f} "
          f"over {len(times)} runs")


if __name__ == "__main__":
    sys.exit(main())
