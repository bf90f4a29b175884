#!/usr/bin/env python3
"""Kills a console with SIGKILL at random moments while it buys and saves, many times over
one data folder, and checks after each kill that the next start opens the save cleanly, that
no purchase whose save was acknowledged (the console answered `sync`) is lost, and that the
weapon level never goes back.

    crash_consistency.py CONSOLE [--rounds N] [--seed S]
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading

MONEY = "900000000000000000"


def fail(message):
    print("FAIL " + message)
    sys.exit(1)


def read_line(proc):
    line = proc.stdout.readline()
    if not line:
        raise EOFError
    return line.decode("utf-8", "replace").strip()


def play_until_killed(console, data, delay):
    """Buys weapon levels one by one, each saved and synced, until killed after `delay`
    seconds. Returns the highest level the console acknowledged as saved."""
    proc = subprocess.Popen([console, "--data-dir", data, "--seed", "7", "--no-save-on-exit"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    timer = threading.Timer(delay, lambda: proc.send_signal(signal.SIGKILL))
    timer.start()
    acknowledged = 0
    try:
        while True:
            proc.stdin.write(b"get data.m_iWeaponLevel\n")
            proc.stdin.flush()
            level = int(read_line(proc))
            proc.stdin.write(("set data.m_lMoney %s\ncall BalanceController.UpgradeWeapon %d\n"
                              "call BalanceController.SavePlayData\nsync\n" % (MONEY, level)).encode())
            proc.stdin.flush()
            if read_line(proc) != "true":
                fail("the console refused to buy weapon level %d" % level)
            if read_line(proc) != "synced":
                fail("the console did not acknowledge a save")
            acknowledged = level + 1
    except (EOFError, BrokenPipeError, ValueError):
        pass
    finally:
        timer.cancel()
        proc.kill()
        proc.wait()
    return acknowledged


def level_after_restart(console, data):
    run = subprocess.run([console, "--data-dir", data, "--seed", "7", "--no-save-on-exit"],
                         input=b"get data.m_iWeaponLevel\n", capture_output=True, timeout=120)
    err = run.stderr.decode("utf-8", "replace")
    if run.returncode != 0:
        fail("the restart ended with status %d: %s" % (run.returncode, err[-2000:]))
    for word in ("could not be trusted", "moved aside", "failed their integrity check", "malformed"):
        if word in err:
            fail("the restart found the save damaged (%s): %s" % (word, err[-2000:]))
    return int(run.stdout.decode().strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("console")
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="hs_crash_")
    data = os.path.join(work, "data")
    try:
        kept = 0
        for n in range(args.rounds):
            # Early kills land in the start-up (store open, first save), later ones among the
            # purchases and the store thread's commits.
            delay = rng.uniform(0.02, 1.5)
            acknowledged = play_until_killed(args.console, data, delay)
            level = level_after_restart(args.console, data)
            if level < acknowledged:
                fail("round %d: level %d was acknowledged as saved, the restart has %d" % (n, acknowledged, level))
            if level < kept:
                fail("round %d: the level went back from %d to %d" % (n, kept, level))
            kept = level
        print("ok   %d kills; every restart opened cleanly, the weapon level reached %d and never went back"
              % (args.rounds, kept))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
