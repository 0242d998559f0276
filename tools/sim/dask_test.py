#!/usr/bin/python3
"""A run split across a Dask cluster is the run played on one machine: starts a scheduler and two
workers on 127.0.0.1, plays a small population through dask_run.py and through tavrin simulate
alone, and compares the tables, the summary and the run record byte for byte.

    /usr/bin/python3 tools/sim/dask_test.py TAVRIN
"""
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUN = ["--players", "6", "--days", "2", "--minutes", "2", "--seed", "3", "--package", "B"]


def start(command, log):
    return subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)


def main():
    tavrin = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="tavrin-dask-") as folder:
        scheduler_file = os.path.join(folder, "scheduler.json")
        log = open(os.path.join(folder, "cluster.log"), "w")
        processes = [start(["/usr/bin/dask-scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                            "--scheduler-file", scheduler_file], log)]
        try:
            for deadline in range(300):
                if os.path.exists(scheduler_file) and os.path.getsize(scheduler_file) > 0:
                    break
                time.sleep(0.1)
            with open(scheduler_file) as f:
                address = json.load(f)["address"]
            for name in ("one", "two"):
                processes.append(start(["/usr/bin/dask-worker", "--scheduler-file", scheduler_file, "--host",
                                        "127.0.0.1", "--nthreads", "1", "--no-dashboard", "--name", name,
                                        "--local-directory", os.path.join(folder, name)], log))
            from distributed import Client
            with Client(address) as client:
                client.wait_for_workers(2, timeout=60)

            split = os.path.join(folder, "split")
            driver = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "dask_run.py"), "--scheduler", address,
                                     "--shards", "3", "--tavrin", tavrin, "--out", split, "--no-report", "--", *RUN],
                                    capture_output=True, text=True)
            print(driver.stdout, driver.stderr)
            assert driver.returncode == 0, "the driver failed"
            used = [line for line in driver.stdout.splitlines() if "shards from" in line]
            assert used and "from 2 workers" in used[0], "both workers play a shard: " + str(used)
            assert "players, 3/3 shards done" in driver.stdout, "the driver streams its progress"

            whole = os.path.join(folder, "whole")
            alone = subprocess.run([tavrin, "simulate", *RUN, "--out", whole, "--no-report", "--jobs", "2"],
                                   capture_output=True, text=True)
            assert alone.returncode == 0, alone.stdout + alone.stderr
            for name in ("days.csv", "players.csv", "summary.txt", "run.json"):
                with open(os.path.join(split, name)) as a, open(os.path.join(whole, name)) as b:
                    assert a.read() == b.read(), f"{name} of the split run differs from the one-machine run"
            print("dask_test.py: the run split over 2 workers equals the run on one machine")
        finally:
            for process in reversed(processes):
                process.terminate()
            for process in processes:
                try:
                    process.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    main()
