#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at random moments while the hero walks to the keep's
construction site, pays logs into it, walks off into the forest and back, over and over, and
checks the store after every kill:

  * it opens and reads (no unreadable store, nothing moved aside);
  * no log is lost: the logs held, plus those paid into the unfinished keep, plus the keep's
    cost once it stands, never fall below what the previous round left plus the logs the next
    round was given (chopping may only add);
  * a finished keep left no paid progress behind.

A finished keep starts a fresh store. The kills are spread over the whole of a round: an unkilled
round is timed first, and each kill falls at a uniform moment of that time. After each kill the
log is read before anything opens the store: frames written past its last commit mean the kill
landed inside a commit. Prints the figures; exits 1 on any fault.
    scripts/kill_storm.py [--kills N] [--game build/dev/app/sylvark] [--seed S]
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import json
import struct

from storm_store import read_store

# What the keep's site asks for, from the build-cost asset the game reads.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sylvark", "DataAssets",
                       "BuildCosts.json")) as f:
    KEEP_COST = next(r["Num"] for r in json.load(f)["dataArray"] if r["Type"] == 2)
REFILL = 20      # logs given at each launch

# PLAY on the title screen first (the hero does not move before it), then the walks.
REPLAY = """SYLVARK-REPLAY 1
seed 1
fps 60
screen 1280 720
1 dt 0.016666668
2 down 0 0 640 240
2 up 0 0 640 240
30 stick 0.6 0.8
240 stick 0 0
600 stick -0.8 -0.6
900 stick 0 0
1300 stick 0.8 0.6
1600 stick 0 0
2000 stick 0.6 -0.8
2150 stick -0.6 0.8
2300 stick 0 0
end 4000
"""




def torn_commit(store):
    """True when the log holds frames of the current generation after its last commit frame."""
    try:
        with open(store + "-wal", "rb") as f:
            data = f.read()
    except OSError:
        return False
    if len(data) < 32:
        return False
    page_size = struct.unpack(">I", data[8:12])[0]
    salts = data[16:24]
    at, after_commit = 32, 0
    while at + 24 + page_size <= len(data):
        header = data[at:at + 24]
        if header[8:16] != salts:
            break
        after_commit = 0 if struct.unpack(">I", header[4:8])[0] else after_commit + 1
        at += 24 + page_size
    return after_commit > 0 or (at < len(data) and data[at + 8:at + 16] == salts)


def keep_paid(keys):
    for entry in str(keys.get("Sylvark_SiteProgress", "")).split(";"):
        parts = entry.split(":")
        if len(parts) == 3 and parts[0] == "2":
            return int(parts[1])
    return 0


def logs_accounted(keys):
    built = int(keys.get("Sylvark_BuildStage", 0) or 0) >= 1
    return int(keys.get("Sylvark_Tree", 0) or 0) + keep_paid(keys) + (KEEP_COST if built else 0), built


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=1000)
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "dev", "app", "sylvark"))
    ap.add_argument("--seed", type=int, default=20261224)
    ap.add_argument("--max-delay", type=float, default=0.0,
                    help="latest kill, in seconds after the start (default: the time of an unkilled round)")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="sylvark-kill-storm-")
    replay = os.path.join(work, "walk.txt")
    with open(replay, "w") as f:
        f.write(REPLAY)
    data = os.path.join(work, "data")
    store = os.path.join(data, "prefs.sqlite")

    if args.max_delay <= 0:
        # One unkilled round from a fresh store, timed: the kills then cover all of what a round does.
        probe = os.path.join(work, "probe")
        t0 = time.time()
        subprocess.run([args.game, "--headless", "--fast", "--data-dir", probe, "--replay", replay, "--set-pref",
                        "Sylvark_FirstLanding=1", "--set-pref", f"Sylvark_Tree={REFILL}"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        args.max_delay = time.time() - t0
        shutil.rmtree(probe, ignore_errors=True)
    print(f"kill storm: kills spread over 0-{args.max_delay:.2f} s of each round")
    torn = 0
    kills = rounds = finished_early = unreadable = lost = stale_progress = keeps = moved = 0
    paid_seen = exact = gained = 0
    expected = None  # the least the store must account for after the next round
    started = time.time()
    while kills < args.kills:
        rounds += 1
        fresh = expected is None
        if fresh:
            shutil.rmtree(data, ignore_errors=True)
            expected = REFILL
            base_args = ["--set-pref", "Sylvark_FirstLanding=1"]
        else:
            base_args = []
        try:
            keys = {} if fresh else read_store(store)
        except Exception as e:  # noqa: BLE001
            print(f"round {rounds}: store unreadable before launch: {e}", file=sys.stderr)
            unreadable += 1
            expected = None
            continue
        tree = int(keys.get("Sylvark_Tree", 0) or 0)
        previous = REFILL if fresh else expected
        # The round number goes in with the refill, in the same commit: it tells whether the
        # kill came before the game stored them.
        cmd = [args.game, "--headless", "--fast", "--data-dir", data, "--replay", replay,
               "--set-pref", f"Sylvark_Tree={tree + REFILL}", "--set-pref", f"Storm_Round={rounds}"] + base_args
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, args.max_delay))
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            kills += 1
        else:
            finished_early += 1
        proc.wait()
        if not os.path.exists(store):
            if fresh:
                expected = None  # killed before the store was made: start over
                continue
            unreadable += 1
            print(f"round {rounds}: the store is gone", file=sys.stderr)
            expected = None
            continue
        torn += torn_commit(store)
        if any(".corrupt-" in n for n in os.listdir(data)):
            moved += 1
            print(f"round {rounds}: a store was moved aside", file=sys.stderr)
        try:
            keys = read_store(store)
        except Exception as e:  # noqa: BLE001
            if fresh and "no such table" in str(e):
                expected = None  # killed while the first store was being made: start over
                continue
            unreadable += 1
            print(f"round {rounds}: store unreadable after the kill: {e}", file=sys.stderr)
            expected = None
            continue
        refilled = str(keys.get("Storm_Round", "")) == str(rounds)
        if fresh and not refilled:
            expected = None  # killed before the first values were stored
            continue
        expected = previous + (REFILL if refilled and not fresh else 0)
        total, built = logs_accounted(keys)
        paid_seen += keep_paid(keys) > 0
        if total < expected:
            lost += 1
            print(f"round {rounds}: {expected - total} log(s) lost: {keys}", file=sys.stderr)
        elif total == expected:
            exact += 1
        else:
            gained += 1
        if built and keep_paid(keys) != 0:
            stale_progress += 1
            print(f"round {rounds}: the keep stands but paid progress remains: {keys}", file=sys.stderr)
        expected = max(total, expected)
        if built:
            keeps += 1
            expected = None  # a fresh store for the next round
    elapsed = time.time() - started
    shutil.rmtree(work, ignore_errors=True)
    print(f"kill storm: {kills} SIGKILLs in {rounds} rounds ({finished_early} ended before the kill), {elapsed:.0f} s")
    print(f"  stores read after a kill with keep progress saved: {paid_seen}; keeps finished: {keeps}")
    print(f"  logs accounted exactly: {exact} rounds, more (chopped) : {gained} rounds")
    print(f"  kills that landed inside a commit (log frames past its last commit): {torn}")
    print(f"  lost logs or paid progress: {lost}; unreadable stores: {unreadable}; moved aside: {moved}; "
          f"stale progress after the keep: {stale_progress}")
    return 1 if lost or unreadable or moved or stale_progress else 0


if __name__ == "__main__":
    sys.exit(main())
