#!/usr/bin/env python3
"""Kills the game's own bot with SIGKILL at random moments while it plays home and level runs,
resuming each time from the store the kill left, and checks the store after every kill:

  * it opens and reads (no unreadable store, nothing moved aside);
  * no progress goes backwards: the stored level, build stage, keep level, weapon, shield,
    logging-yard and tower-college levels never fall below what an earlier round left.

Each worker starts from a base with the portal door standing (so the bot enters levels at
once) and plays on until it has been killed N times. Prints the figures; exits 1 on any fault.
    scripts/level_storm.py [--kills N] [--workers W] [--game build/release/app/sylvark]
                           [--max-delay S] [--seed S]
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
import time

from storm_store import read_store

# Keys that only ever grow in play.
GROWING = ["Sylvark_Level", "Sylvark_BuildStage", "Sylvark_MainBaseLeve", "Sylvark_ArmsData",
           "Sylvark_ShieldData", "Sylvark_LoggingFieldLeve", "Sylvark_DefenseTowerAttack",
           "Sylvark_DefenseTowerHP"]
BASE = ["Sylvark_FirstLanding=1", "Sylvark_BuildStage=7", "Sylvark_Level=1", "Sylvark_Gold=300",
        "Sylvark_Tree=100"]




def worker(index, args, totals, lock):
    rng = random.Random(args.seed * 1000 + index)
    work = tempfile.mkdtemp(prefix=f"sylvark-level-storm-{index}-")
    data = os.path.join(work, "data")
    store = os.path.join(data, "prefs.sqlite")
    best = {}
    kills = in_level = unreadable = moved = backwards = rounds = 0
    try:
        while kills < args.kills:
            rounds += 1
            extra = [] if best else sum((["--set-pref", kv] for kv in BASE), [])
            cmd = [args.game, "--headless", "--fast", "--autoplay", "--seed", str(rng.randrange(1 << 30)),
                   "--data-dir", data] + extra
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, args.max_delay))
            if proc.poll() is None:
                proc.send_signal(signal.SIGKILL)
                kills += 1
            proc.wait()
            if not os.path.exists(store):
                if best:
                    unreadable += 1
                continue
            if any(".corrupt-" in n for n in os.listdir(data)):
                moved += 1
            try:
                keys = read_store(store)
            except Exception as e:  # noqa: BLE001
                if not best and "no such table" in str(e):
                    continue
                unreadable += 1
                print(f"worker {index} round {rounds}: unreadable store: {e}", file=sys.stderr)
                continue
            # Logs parked at home while the hero is away: the kill fell inside a level run.
            in_level += int(keys.get("Sylvark_DropTree", 0) or 0) > 0 or int(keys.get("Sylvark_Tree", 0) or 0) == 0
            for key in GROWING:
                value = int(keys.get(key, 0) or 0)
                if value < best.get(key, 0):
                    backwards += 1
                    print(f"worker {index} round {rounds}: {key} went back from {best[key]} to {value}",
                          file=sys.stderr)
                best[key] = max(best.get(key, 0), value)
            if best.get("Sylvark_Level", 0) > 30:
                best = {}  # every level won: a fresh base
                shutil.rmtree(data, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with lock:
        for name, value in (("kills", kills), ("in_level", in_level), ("unreadable", unreadable), ("moved", moved),
                            ("backwards", backwards), ("rounds", rounds), ("level", best.get("Sylvark_Level", 0))):
            totals[name] = totals.get(name, 0) + value
        totals["levels"] = totals.get("levels", []) + [best.get("Sylvark_Level", 0)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=250, help="kills per worker")
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "app", "sylvark"))
    ap.add_argument("--max-delay", type=float, default=2.0, help="latest kill, in seconds after the start")
    ap.add_argument("--seed", type=int, default=29)
    args = ap.parse_args()
    totals, lock = {}, threading.Lock()
    started = time.time()
    threads = [threading.Thread(target=worker, args=(i, args, totals, lock)) for i in range(args.workers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(f"level storm: {totals['kills']} SIGKILLs in {totals['rounds']} rounds over {args.workers} bot games, "
          f"{time.time() - started:.0f} s; stored level reached per game: {totals['levels']}")
    print(f"  kills that found the hero away from home (logs parked): {totals['in_level']}")
    print(f"  progress gone backwards: {totals['backwards']}; unreadable stores: {totals['unreadable']}; "
          f"moved aside: {totals['moved']}")
    return 1 if totals["backwards"] or totals["unreadable"] or totals["moved"] else 0


if __name__ == "__main__":
    sys.exit(main())
