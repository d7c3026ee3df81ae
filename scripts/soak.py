#!/usr/bin/env python3
"""Soaks the game under its own bot: a headless `--autoplay` run of HOURS of game time from an
empty data directory, SIGKILLed at a random moment in the middle, its store checked, and the
run resumed from that store for the frames left. Samples the resident memory, the scene's
objects and the frames a second along the way and prints them for the start, the middle and
the end; fails on an unreadable store, an error line in the game log or a run that does not
finish.
    scripts/soak.py [--hours 8] [--seed 4] [--game build/release/app/sylvark] [--kill-seed K]
"""
import argparse
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

STATUS = re.compile(r"^frame (\d+) \| game time ([\d.]+) s \| (\d+) fps .*\| level (\d+) .*\| objects (\d+)")


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def run(game, args, samples, offset_s, kill_after_frames=None):
    """Runs the game, collecting (game seconds, rss MB, objects, fps, level) per status line.
    With KILL_AFTER_FRAMES, SIGKILLs it once its status passes that frame. Returns the exit
    code (negative for a signal) and the last frame seen."""
    p = subprocess.Popen([game] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    last = 0
    for line in p.stdout:
        m = STATUS.match(line)
        if not m:
            continue
        last = int(m[1])
        samples.append((offset_s + float(m[2]), rss_mb(p.pid), int(m[5]), int(m[3]), int(m[4])))
        if kill_after_frames is not None and last >= kill_after_frames:
            p.send_signal(signal.SIGKILL)
            break
    code = p.wait()
    return code, last


def check_store(path):
    db = sqlite3.connect("file:" + path + "?mode=rw", uri=True, timeout=5)
    try:
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
        level = db.execute("SELECT int_value FROM prefs WHERE key = 'Sylvark_Level'").fetchone()
    finally:
        db.close()
    if check != "ok":
        raise RuntimeError("integrity_check: " + str(check))
    return level[0] if level else 0


def summary(name, rows):
    if not rows:
        return f"{name:>7}: no sample"
    t = [r for r in rows if r[1] is not None]
    rss = sum(r[1] for r in t) / max(len(t), 1)
    objects = sum(r[2] for r in rows) / len(rows)
    fps = sum(r[3] for r in rows) / len(rows)
    return (f"{name:>7}: game {rows[0][0] / 3600:.2f}-{rows[-1][0] / 3600:.2f} h | RSS {rss:.1f} MB | "
            f"objects {objects:.0f} | {fps:.0f} frames a second ({1e6 / fps:.0f} us a frame) | "
            f"level {rows[0][4]}-{rows[-1][4]}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--hours", type=float, default=8.0)
    ap.add_argument("--seed", type=int, default=4)
    ap.add_argument("--game", default=os.path.join(here, "..", "build", "release", "app", "sylvark"))
    ap.add_argument("--kill-seed", type=int, default=None, help="seed of the moment of the kill")
    a = ap.parse_args()

    frames = int(a.hours * 3600 * 60)
    rnd = random.Random(a.kill_seed)
    kill_at = rnd.randint(int(frames * 0.3), int(frames * 0.7))
    data = tempfile.mkdtemp(prefix="sylvark-soak-")
    base = ["--headless", "--fast", "--autoplay", "--seed", str(a.seed), "--data-dir", data]
    samples = []
    began = time.monotonic()

    code, done = run(a.game, base + ["--frames", str(frames)], samples, 0.0, kill_after_frames=kill_at)
    if code != -signal.SIGKILL:
        print(f"FAIL: the first run ended with {code} before the kill at frame {kill_at}")
        return 1
    level = check_store(os.path.join(data, "prefs.sqlite"))
    print(f"SIGKILL at frame {done} ({done / 216000:.2f} h of game time): store intact, Sylvark_Level={level}")

    left = frames - done
    code, _ = run(a.game, base + ["--frames", str(left)], samples, done / 60.0)
    if code != 0:
        print(f"FAIL: the resumed run ended with {code}")
        return 1
    level = check_store(os.path.join(data, "prefs.sqlite"))
    wall = time.monotonic() - began

    with open(os.path.join(data, "sylvark.log"), errors="replace") as f:
        log = f.read().splitlines()
    errors = [line for line in log if "[error]" in line or "[critical]" in line]
    wins = [line for line in log if "autoplay: level 30 won" in line]

    n = len(samples)
    third = max(n // 10, 1)
    print(summary("start", samples[:third]))
    print(summary("middle", samples[n // 2 - third // 2:n // 2 + third // 2 + 1]))
    print(summary("end", samples[-third:]))
    print(f"{frames} frames ({a.hours:g} h of game time) in {wall:.0f} s of wall time; Sylvark_Level={level}; "
          f"{len(errors)} error lines in the log; {'the game was won' if wins else 'level 30 not won'}")
    for line in errors[:10]:
        print("  " + line)
    print(f"data: {data}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
