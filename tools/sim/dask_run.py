#!/usr/bin/python3
"""Plays one `tavrin simulate` run on a Dask cluster: the players are cut into shards (`--shard K/N`,
each player keeping the seed the whole run gives it), the shards go to the cluster's workers, their
progress streams back here, and their tables are gathered and merged (`tavrin simulate merge`) into
one run folder, the same as the run played on one machine.

    /usr/bin/python3 tools/sim/dask_run.py --scheduler tcp://HOST:8786 --out DIR [--shards N]
        [--jobs-per-shard J] [--tavrin PATH] [--no-report] -- SIMULATE OPTIONS...

Every worker needs the same tavrin build at PATH (a shared folder, or the same install on each
machine); the --tuning and --setting files are sent along with the shards. Needs Debian's
python3-distributed (tools/install-deps.sh installs it).
"""
import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import uuid

from distributed import Client, Queue, as_completed, get_worker

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TAVRIN = os.path.normpath(os.path.join(HERE, "..", "..", "build", "release", "tavrin"))
# The options whose value is a file the workers may not have: the file's text goes with the shard.
SHIPPED_FILES = ("--tuning", "--setting")
PROGRESS = re.compile(r"\] (\d+)/(\d+) players\s+(\d+) rolls/s")


def play_shard(tavrin, arguments, files, shard, shards, jobs, queue_name):
    """On a worker: plays one shard in a folder of its own and returns that folder as a tar archive."""
    queue = Queue(queue_name)
    work = tempfile.mkdtemp(prefix=f"tavrin-shard-{shard}-")
    try:
        arguments = list(arguments)
        for option, (name, text) in files.items():
            path = os.path.join(work, name)
            with open(path, "w") as f:
                f.write(text)
            arguments[arguments.index(option) + 1] = path
        out = os.path.join(work, "run")
        command = [tavrin, "simulate", *arguments, "--shard", f"{shard}/{shards}", "--jobs", str(jobs),
                   "--out", out, "--no-report"]
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        errors = []
        for line in process.stderr:
            found = PROGRESS.search(line)
            if found:
                queue.put((shard, int(found[1]), int(found[2])))
            else:
                errors.append(line)
        if process.wait() != 0:
            raise RuntimeError(f"shard {shard}/{shards} failed on {get_worker().address}: " + "".join(errors[-20:]))
        archive = io.BytesIO()
        with tarfile.open(fileobj=archive, mode="w:gz") as tar:
            for name in ("run.json", "setting.json", "tuning.json", "days.csv", "players.csv", "summary.txt",
                         "speed.txt"):
                if os.path.exists(os.path.join(out, name)):
                    tar.add(os.path.join(out, name), arcname=name)
        return shard, get_worker().address, archive.getvalue()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def option_value(arguments, option):
    if option in arguments:
        position = arguments.index(option)
        if position + 1 < len(arguments):
            return arguments[position + 1]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scheduler", required=True, help="the scheduler's address, tcp://HOST:8786")
    parser.add_argument("--out", required=True, help="folder of the merged run")
    parser.add_argument("--shards", type=int, default=0, help="slices of the players (default: 4 a worker thread)")
    parser.add_argument("--jobs-per-shard", type=int, default=1, help="players a shard plays at once (default 1)")
    parser.add_argument("--tavrin", default=DEFAULT_TAVRIN, help="the tavrin program, at this path on every worker")
    parser.add_argument("--no-report", action="store_true", help="merge the tables without drawing the plots")
    parser.add_argument("simulate", nargs=argparse.REMAINDER, help="-- and the options of tavrin simulate")
    options = parser.parse_args()
    arguments = options.simulate[1:] if options.simulate[:1] == ["--"] else options.simulate
    for option in ("--shard", "--out", "--jobs"):
        if option in arguments:
            parser.error(f"{option} is the driver's to set; leave it out of the simulate options")
    files = {}
    for option in SHIPPED_FILES:
        path = option_value(arguments, option)
        if path is not None:
            with open(path) as f:
                files[option] = (os.path.basename(path), f.read())
    players = int(option_value(arguments, "--players") or 100)

    client = Client(options.scheduler)
    threads = sum(client.nthreads().values())
    if threads == 0:
        sys.exit(f"dask_run.py: the scheduler {options.scheduler} has no workers")
    shards = min(players, options.shards or 4 * threads)
    print(f"dask_run.py: {players} players in {shards} shards on {len(client.nthreads())} workers "
          f"({threads} threads) of {options.scheduler}", flush=True)
    queue_name = f"tavrin-progress-{uuid.uuid4().hex}"
    queue = Queue(queue_name, client=client)
    futures = [client.submit(play_shard, options.tavrin, arguments, files, k, shards, options.jobs_per_shard,
                             queue_name, key=f"tavrin-shard-{k}-of-{shards}-{queue_name}", pure=False)
               for k in range(1, shards + 1)]

    done_players = {}
    archives = {}
    started = time.monotonic()
    last_line = 0.0
    pending = as_completed(futures)

    last_count = -1

    def report(final=False):
        """A line when the count of players done moves (at most every 2 s), and every 30 s regardless."""
        nonlocal last_line, last_count
        now = time.monotonic()
        count = sum(done_players.values())
        if final or (count != last_count and now - last_line >= 2) or now - last_line >= 30:
            last_line, last_count = now, count
            print(f"dask_run.py: {count}/{players} players, {len(archives)}/{shards} shards "
                  f"done, {now - started:.0f} s", flush=True)

    while len(archives) < shards:
        for shard, played, _total in queue.get(batch=True):
            if shard not in archives:
                done_players[shard] = played
        for future in pending.next_batch(block=False) if pending.count() else []:
            shard, worker, archive = future.result()
            archives[shard] = (worker, archive)
            # The shard's slice, as tavrin simulate cuts it.
            done_players[shard] = players * shard // shards - players * (shard - 1) // shards
            print(f"dask_run.py: shard {shard}/{shards} done on {worker}", flush=True)
        report()
        time.sleep(0.2)
    report(final=True)

    shard_root = os.path.join(options.out, "shards")
    shutil.rmtree(shard_root, ignore_errors=True)
    folders = []
    for shard in range(1, shards + 1):
        folder = os.path.join(shard_root, f"shard-{shard}")
        os.makedirs(folder)
        with tarfile.open(fileobj=io.BytesIO(archives[shard][1]), mode="r:gz") as tar:
            tar.extractall(folder)
        folders.append(folder)
    workers = sorted({worker for worker, _ in archives.values()})
    print(f"dask_run.py: {shards} shards from {len(workers)} workers ({', '.join(workers)}); merging", flush=True)
    merge = [options.tavrin, "simulate", "merge", *folders, "--out", options.out]
    if options.no_report:
        merge.append("--no-report")
    client.close()
    sys.exit(subprocess.call(merge))


if __name__ == "__main__":
    main()
