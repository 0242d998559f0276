#!/usr/bin/python3
"""How fast `tavrin simulate` plays: runs each configuration ROUNDS times, interleaved (A B C A B C ...)
so a change in the machine's load falls on all of them alike, and prints for each the median of
dice rolls a minute of wall time for the whole command, the spread (lowest to highest), and the
machine's load average around the runs (the machine is shared: say so beside any figure).

    /usr/bin/python3 tools/sim/speed.py [--tavrin PATH] [--rounds 3] [--jobs J] -- SIMULATE OPTIONS...

Configurations: the tables only (--no-report), the same with its plots, and the dice board alone
(--policy dice-only --no-report).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TAVRIN = os.path.normpath(os.path.join(HERE, "..", "..", "build", "release", "tavrin"))
CONFIGURATIONS = (("tables only", ["--no-report"]), ("tables and plots", []),
                  ("dice board only", ["--policy", "dice-only", "--no-report"]))


def rolls_of(folder):
    with open(os.path.join(folder, "speed.txt")) as f:
        return int(f.read().split()[2])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tavrin", default=DEFAULT_TAVRIN)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("simulate", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    arguments = options.simulate[1:] if options.simulate[:1] == ["--"] else options.simulate
    rates = {name: [] for name, _ in CONFIGURATIONS}
    loads = [os.getloadavg()[0]]
    with tempfile.TemporaryDirectory(prefix="tavrin-speed-") as folder:
        for round_number in range(options.rounds):
            for number, (name, extra) in enumerate(CONFIGURATIONS):
                out = os.path.join(folder, f"round-{round_number}-configuration-{number}")
                started = time.monotonic()
                subprocess.run([options.tavrin, "simulate", *arguments, *extra, "--out", out], check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                seconds = time.monotonic() - started
                rates[name].append(rolls_of(out) * 60 / seconds)
                loads.append(os.getloadavg()[0])
                print(f"round {round_number + 1} {name}: {rates[name][-1]:,.0f} rolls a minute "
                      f"({seconds:.1f} s), load {loads[-1]:.1f}", flush=True)
    print(f"simulate {' '.join(arguments)} on {os.cpu_count()} cores, load average (1 min) "
          f"{min(loads):.1f} to {max(loads):.1f} during the runs:")
    for name, values in rates.items():
        print(f"  {name}: median {statistics.median(values):,.0f} rolls a minute of the whole command "
              f"(spread {min(values):,.0f} to {max(values):,.0f}, {len(values)} runs)")


if __name__ == "__main__":
    sys.exit(main())
