"""Shared helpers of the start-up and memory scripts: a private Xvfb display and a game
process started the way a player starts it, with its own data and cache folders."""

import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_BINARY = REPO / "build" / "release" / "bin" / "hoardspire"


def find_binary(path):
    binary = Path(path) if path else DEFAULT_BINARY
    if not binary.is_file() or not os.access(binary, os.X_OK):
        raise SystemExit(f"{binary}: no game binary there (build the release preset first, "
                         "or pass --binary)")
    return binary


class Xvfb:
    """An Xvfb server on the first free display number from 90 up, portrait like a phone."""

    def __init__(self, size="720x1280x24"):
        if shutil.which("Xvfb") is None:
            raise SystemExit("Xvfb is not installed (apt-get install xvfb)")
        for number in range(90, 140):
            if not Path(f"/tmp/.X11-unix/X{number}").exists() and not Path(f"/tmp/.X{number}-lock").exists():
                break
        else:
            raise SystemExit("no free X display number between :90 and :139")
        self.display = f":{number}"
        self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", size, "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = Path(f"/tmp/.X11-unix/X{number}")
        for _ in range(200):
            if socket.exists():
                return
            if self.process.poll() is not None:
                raise SystemExit(f"Xvfb {self.display} exited at start (code {self.process.returncode})")
            time.sleep(0.025)
        self.close()
        raise SystemExit(f"Xvfb {self.display} did not come up within 5 s")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Folders:
    """Data and cache folders of one player, removed afterwards."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="hoardspire-bench-"))
        self.data = self.root / "data"
        self.cache = self.root / "cache"
        self.data.mkdir()
        self.cache.mkdir()

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def game_env(display, folders, extra=None):
    env = dict(os.environ)
    env["DISPLAY"] = display
    env.pop("WAYLAND_DISPLAY", None)
    env["XDG_CACHE_HOME"] = str(folders.cache)
    env["XDG_DATA_HOME"] = str(folders.data)
    if extra:
        env.update(extra)
    return env


def stop(process):
    """Closes the game the way the window manager does (SIGTERM becomes SDL_QUIT)."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
