#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of varied play, again and again, and checks after
every kill what a player must never lose. Each player (a data folder of its own) plays one of the
dice board, the slot machine, the prize wheel, the scratch card or, in package B, the lucky draw,
with a bot that takes every reward (ads on the quick simulated network), on a clock that moves on
by minutes between runs and by a day now and then (every fourth run for the lucky draw and the wheel,
every eighth for the scratch card, whose plays a day allows run out first). A kill comes while the game starts or at a
random moment of play: mid-spin, mid-hop, with a reward pop-up open.

After each kill, from the store the run left (`prefs dump`, `prefs journal`) and the run's log:
  mismatch    the store's journal does not replay onto the stored values: a record that does not
              follow from the one before it, or a balance or board value whose stored value is not
              its last record
  ack lost    a "Ledger" line the log wrote (the game vouched that the change was saved) that is not
              in the store's journal, or a stored record that a later run lost (records line up by
              their sequence number, so this holds once the journal keeps only its newest 20000:
              every other player starts with a journal a few records short of that cap)
  prize lost  the last play the store shows paid (a roll, a spin, a card, a dial turn) drew a prize,
              and the store holds neither its credit nor a pending reward to offer it again (a roll
              whose step credits nothing says so in the log: "Dice step N ended : a dice-slots
              miss", "prize declined" or "no prize step"); or a pending reward the store held at a
              kill that the next run, once loaded, did not offer

  tools/kill_campaign.py [--kills N] [--jobs J] [--seed S] [--binary PATH] [--work DIR] [--keep] [--quiet]

Players play side by side, J at a time (3 by default; each game process is one busy core).

Exit 0 when every count is 0, 1 otherwise. The figures go to stdout, one line per count; with
--keep the folders stay in the work folder for a look at the log and the store.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime, timedelta

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Journal name -> (store key, value when the key is absent): the balances, and the board's values the
# ledger journals beside them.
BALANCES = {
    "Cash": ("Tavrin_Cash", 0),
    "Gold": ("Tavrin_Gold", 3000),
    "Diamond": ("Tavrin_Diamond", 0),
    "777": ("Tavrin_SpecialToken777", 0),
    "Amazon": ("Tavrin_Amazon", 0),
    "Fruits": ("Tavrin_SpecialTokenFruits", 0),
    "ScratchTicket": ("Tavrin_ScratchToken", 20),
    "WheelTickets": ("Tavrin_WheelTicket", 15),
    "DiceLife": ("Tavrin_DiceLife", 20),
    "RVTime": ("RVTime", 0),
    "ActiveTime": ("ActiveTime", 0),
    "DiceStep": ("Tavrin_DiceStep", 0),
    "DiceNextGiftTime": ("Tavrin_DiceNextGiftTime", 2),
    "DiceHasGift": ("Tavrin_DiceHasGift", 0),
}
KINDS = ("mismatch", "ack lost", "prize lost", "run failed")
# What a play can pay out, as journaled.
PRIZES = {"Cash", "Gold", "Diamond", "777", "Amazon", "Fruits", "ScratchTicket", "WheelTickets"}

NOTICES = ["PopPanel_Terms/btn_Accept", "PopPanel_Rateus/btn_no", "trans_guideMask", "PopPanel_Phone/btn_Close",
           "PopPanel_Tips/btn_Close"]
# Every reward taken, by ad where one is offered; the dice slots given up only when no spin is left.
ANSWERS = ["btn_SkipAd", "btn_CloseAd", "PopPanel_ExtraReward/btn_Open", "PopPanel_ExtraReward/btn_Get",
           "PopPanel_DiceReward/btn_Spin", "PopPanel_DiceSlots/btn_Spin", "PopPanel_DiceSlots/btn_Nothanks",
           "PopPanel_Double/btn_Random", "PopPanel_Cashout/btn_savewallet", "PopPanel_Cashout/btn_close",
           "PopPanel_DiceBuyEnergy/btn_Buy", "PopPanel_Sign/btn_Sign", "LD_Pop/btn_claim"]
LEAVE_OTHERS = ["LD_Main/btn_back", "PopPanel_Sign/btn_Nothanks"]

# Each game: the package, what its bot taps after the answers (its play, then the way in), and the
# journal change that pays for one of its plays.
GAMES = {
    "dice": (False, ["BtnRoll", "tog_Dice"], ("DiceLife", lambda change: change < 0)),
    "slots": (False, ["GamePanelSlots/btn_Spin", "tog_Slots"], ("Gold", lambda change: change < 0)),
    "wheel": (False, ["GamePanelWheel/btn_Speedup", "tog_Wheel"], ("WheelTickets", lambda change: change == -1)),
    "scratch": (False, ["GamePanelScratch/btn_Scratch", "GamePanelScratch/btn_Speed", "tog_Scratch"],
                ("ScratchTicket", lambda change: change == -1)),
    "luckydraw": (True, ["LD_Main/btn_start", "btn_Phone", "LD_Main/btn_back"], None),
    "dice-b": (True, ["BtnRoll", "tog_Dice"], ("DiceLife", lambda change: change < 0)),
}

LEDGER = re.compile(r"\[info\] Ledger (\S+) ([+-]\d+) -> (-?\d+)")
STEP_ENDED = re.compile(r"Dice step \d+ ended : (.+)")
RESUMED = re.compile(r"Resume PendingReward : pop-up (\d+) kind (-?\d+) amount (-?\d+)")
SLOTS_SPIN = re.compile(r"Slots spin (\d+) : bet \d+ (paid|by ad), outcome (\S+) (-?\d+)")


# The store's journal keeps its newest records only.
JOURNAL_CAP = 20000
# How an unpaid step's end reads in the log.
NOTHING_TO_CREDIT = {"a dice-slots miss", "prize declined", "no prize step"}


def tavrin(binary, *arguments):
    done = subprocess.run([binary, *arguments], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


class Player:
    def __init__(self, work, number, game, binary, seed):
        self.game = game
        self.moments = random.Random(seed * 1000 + number)
        # Every other player's journal is padded near its cap after its first run, so the cap is
        # crossed early and then held.
        self.pad_journal = number % 2 == 1
        # A day brings four turns of the dial, 15 wheel tickets (the wheel rests after each third spin)
        # and five scratch tickets: those players see a new day more often, so most runs play.
        self.days_every = {"luckydraw": 4, "wheel": 4, "scratch": 8}.get(game, 25)
        self.counts = {kind: 0 for kind in KINDS}
        self.kills = 0
        self.in_play = 0
        self.left_owed = 0  # kills that left a reward to offer again (a pop-up open, a spin under way)
        self.left_rolling = 0  # kills that left a roll under way
        self.pack_b, controls, self.payment = GAMES[game]
        self.folder = os.path.join(work, "player-%d-%s" % (number, game))
        self.data = os.path.join(self.folder, "data")
        os.makedirs(self.data)
        self.binary = binary
        self.clock = datetime(2024, 5, 15, 10, 0, 0)
        self.runs = 0
        self.journal = {}  # what the store's journal held after the last kill, by sequence number
        self.owed = []  # pending rewards the store held after the last kill
        self.setting = self._write_setting()
        line = "tap-any " + " ".join(NOTICES + ANSWERS + LEAVE_OTHERS + controls) + " 30\n"
        if game == "luckydraw":
            # The dial turns once free and three times by ad a day; then SPIN is off until a ticket is
            # earned (the tasks below the dial, out of a bot's reach) or the next day. The bot then
            # leaves by the back button and rolls the dice (the dice task earns a ticket) before it
            # looks in again; the dial settles between its taps.
            dial = "tap-any " + " ".join(NOTICES + ANSWERS + controls) + " 30\nframes 40\n"
            line = dial * 3 + ("tap-any " + " ".join(NOTICES + ANSWERS + LEAVE_OTHERS + GAMES["dice"][1]) + " 30\n") * 4
        self.script = os.path.join(self.folder, "bot.txt")
        with open(self.script, "w") as out:
            # Scripts are read whole, up to 8 MiB: about 4,000 taps, more than a run gets to.
            out.write(line * (4000 // line.count("tap-any")))

    def _write_setting(self):
        with open(os.path.join(ROOT, "assets/ConfigAssets/SettingDefaults.json")) as source:
            setting = json.load(source)
        setting["ad_open"] = True
        setting["defaultPackB"] = self.pack_b
        unit = {"ready": True, "failedLoads": 0, "displayFails": False, "seconds": 1}
        setting["simulatedAds"] = {"loadDelay": 0.2, "rewarded": unit, "interstitial": unit}
        path = os.path.join(self.folder, "setting.json")
        with open(path, "w") as out:
            json.dump(setting, out)
        return path

    def log_size(self):
        try:
            return os.path.getsize(os.path.join(self.data, "tavrin.log"))
        except OSError:
            return 0

    def log_since(self, offset):
        """The log written since `offset`, across a rotation."""
        path = os.path.join(self.data, "tavrin.log")
        text = ""
        if self.log_size() < offset and os.path.exists(path + ".1"):
            with open(path + ".1", errors="replace") as old:
                old.seek(offset)
                text = old.read()
            offset = 0
        if os.path.exists(path):
            with open(path, errors="replace") as log:
                log.seek(offset)
                text += log.read()
        return text

    def last_logged_time(self):
        """The game clock of the last line the log holds: a fast run plays minutes in a second."""
        path = os.path.join(self.data, "tavrin.log")
        if not os.path.exists(path):
            return self.clock
        with open(path, "rb") as log:
            log.seek(max(0, os.path.getsize(path) - 4096))
            lines = log.read().decode(errors="replace").splitlines()
        for line in reversed(lines):
            try:
                return max(self.clock, datetime.strptime(line[:19], "%Y-%m-%d %H:%M:%S"))
            except ValueError:
                continue
        return self.clock

    def start(self, seed):
        self.runs += 1
        # The game opens again a minute after the last run's clock stopped, a day later now and then
        # (the daily refills and resets).
        self.clock = self.last_logged_time() + (timedelta(days=1) if self.runs % self.days_every == 0
                                                else timedelta(minutes=1))
        # Every other run is paced at the game's frame rate, so a kill lands inside a card, a spin or a
        # hop as a player sees them; the others play as fast as frames come, far through the day's plays.
        pace = ["--fixed-dt", "0.0166667"] if self.runs % 2 else []
        arguments = [self.binary, "--headless", *pace, "--clock",
                     self.clock.strftime("%Y-%m-%d %H:%M:%S"), "--seed", str(seed), "--data-dir", self.data,
                     "--setting", self.setting, "--script", self.script]
        self.errors = os.path.join(self.folder, "stderr.txt")
        with open(self.errors, "w") as errors:
            return subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=errors)

    def stored(self):
        code, out, _ = tavrin(self.binary, "prefs", "dump", "--data-dir", self.data)
        values = {}
        for line in out.splitlines():
            key, _, value = line.partition("\t")
            values[key] = value
        return code, values

    def stored_journal(self):
        """The store's journal, oldest first, as (sequence number, (name, change, after))."""
        _, out, _ = tavrin(self.binary, "prefs", "journal", "--seq", "--data-dir", self.data)
        records = []
        for line in out.splitlines():
            seq, name, change, after = line.split("\t")
            records.append((int(seq), (name, int(change), int(after))))
        return records

    def pad_journal_to_near_cap(self):
        """Fills the journal up to a few records short of its cap with records that change nothing (the
        game is not running): its next runs push the oldest records out."""
        database = os.path.join(self.data, "prefs.db")
        if not os.path.exists(database):
            return False
        connection = sqlite3.connect(database)
        # A kill while the game made its store can leave the file without its tables: a later run makes them.
        if not connection.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'journal'").fetchone():
            connection.close()
            return False
        _, values = self.stored()
        with connection:
            have = connection.execute("SELECT count(*) FROM journal").fetchone()[0]
            gold = int(values.get("Tavrin_Gold", BALANCES["Gold"][1]))
            connection.executemany("INSERT INTO journal (name, change, after) VALUES ('Gold', 0, ?)",
                                   [(gold,)] * max(0, JOURNAL_CAP - 20 - have))
        connection.close()
        return True


def replay_faults(journal, values):
    """What does not follow: a record whose change does not lead from the one before to its value,
    or a balance whose stored value is not its last record's."""
    faults = []
    last = {}
    for index, (name, change, after) in enumerate(journal):
        if name in last and last[name] + change != after:
            faults.append("record %d %s %+d -> %d follows %d" % (index, name, change, after, last[name]))
        last[name] = after
    for name, after in last.items():
        if name not in BALANCES:
            continue
        key, default = BALANCES[name]
        stored = int(values.get(key, default))
        if stored != after:
            faults.append("%s stored %d, journal ends at %d" % (name, stored, after))
    return faults


def pending_rewards(values):
    text = values.get("Tavrin_PendingRewards", "")
    if not text:
        return [], False
    try:
        book = json.loads(text.replace("\\t", "\t").replace("\\n", "\n").replace("\\\\", "\\"))
    except ValueError:
        return [("damaged", 0, 0)], False
    rewards = [(row.get("panel"), row.get("kind"), row.get("num")) for row in book.get("rewards", [])]
    return rewards, "roll" in book


def lucky_draw_spins(values):
    try:
        return json.loads(values.get("LD_Save_Data", "{}")).get("PlayTime", 0)
    except ValueError:
        return 0


def drew_a_prize(player, log, values):
    """Whether the last play the store holds drew a prize, as the log tells. A spin is logged as it is
    drawn, before its save: the stored spin count names the spin that was saved (a kill in between
    loses the draw and its bet together)."""
    if player.game == "slots":
        saved = values.get("Tavrin_SlotsTotalPlayTimes")
        spins = [spin for spin in SLOTS_SPIN.findall(log) if spin[0] == saved]
        return bool(spins) and spins[-1][1] == "paid" and int(spins[-1][3]) > 0
    return True


def journal_losses(known, journal):
    """What the stored journal lost of what it held at the last kill: a record that changed under its
    number, the newest records gone, or old ones gone while the journal is under its cap."""
    losses = []
    stored = dict(journal)
    changed = [seq for seq, record in known.items() if seq in stored and stored[seq] != record]
    if changed:
        losses.append("record %d changed from %s to %s" % (changed[0], known[changed[0]], stored[changed[0]]))
    if known and (not journal or journal[-1][0] < max(known)):
        losses.append("the newest records up to %d are gone (the journal ends at %s)" %
                      (max(known), journal[-1][0] if journal else "nothing"))
    elif known and len(journal) < JOURNAL_CAP and journal[0][0] > min(known):
        losses.append("records from %d went before the journal was full (%d kept)" % (min(known), len(journal)))
    return losses


def step_ending(log, paid_ledger_line):
    """How the step of the roll the log acknowledged as `paid_ledger_line` ended, as the log says."""
    paid_at = None
    for match in LEDGER.finditer(log):
        if (match.group(1), int(match.group(2)), int(match.group(3))) == paid_ledger_line:
            paid_at = match.end()
    if paid_at is None:
        return None
    ending = STEP_ENDED.search(log, paid_at)
    return ending.group(1).strip() if ending else None


def check_kill(player, log, loaded_before_kill, spins_before):
    """The faults one kill left, by kind."""
    found = {kind: [] for kind in KINDS}
    code, values = player.stored()
    if code != 0 and not values:
        return found, values
    numbered = player.stored_journal()
    journal = [record for _, record in numbered]
    found["mismatch"] = replay_faults(journal, values)

    # The journal only grows; its oldest records go once it holds its cap.
    known = player.journal
    found["ack lost"] += journal_losses(known, numbered)
    last_known = max(known) if known else 0
    new = [record for seq, record in numbered if seq > last_known]
    acknowledged = [(name, int(change), int(after)) for name, change, after in LEDGER.findall(log)]
    if new[:len(acknowledged)] != acknowledged:
        kept = 0
        while kept < len(acknowledged) and kept < len(new) and new[kept] == acknowledged[kept]:
            kept += 1
        found["ack lost"].append("%d of %d acknowledged records missing, first %s" %
                                 (len(acknowledged) - kept, len(acknowledged), acknowledged[kept]))

    rewards, rolling = pending_rewards(values)
    player.left_owed += bool(rewards)
    player.left_rolling += rolling
    # What the last kill left owed must be offered by a run that got past its loading screen.
    if player.owed and loaded_before_kill and not RESUMED.search(log):
        found["prize lost"].append("pending %s not offered again after loading" % (player.owed,))
    # The last play paid in this run: its prize credited after it, or kept to be offered again.
    if player.payment:
        name, pays = player.payment
        paid = [i for i, (n, change, _) in enumerate(new) if n == name and pays(change)]
        if paid:
            credited = any(n in PRIZES and change > 0 for n, change, _ in new[paid[-1] + 1:])
            # A roll's step can end with nothing to credit, which the game's log says.
            nothing_due = name == "DiceLife" and step_ending(log, new[paid[-1]]) in NOTHING_TO_CREDIT
            if not credited and not rewards and not rolling and not nothing_due and drew_a_prize(player, log, values):
                found["prize lost"].append("%s play %s neither credited nor kept (step ended: %s); after it %s" %
                                           (player.game, new[paid[-1]], step_ending(log, new[paid[-1]]),
                                            new[paid[-1] + 1:][:6]))
    elif player.game == "luckydraw":
        spins = lucky_draw_spins(values)
        claimed = log.rfind("LD_Pop claim") > log.rfind("LD Dial spin")
        if spins > spins_before and not rewards and not claimed:
            found["prize lost"].append("lucky draw turn %d neither credited nor kept" % spins)
    player.journal = dict(numbered)
    player.owed = rewards
    return found, values


def play_and_kill(player, options):
    """One run of the player, killed at a random moment; returns the faults it left."""
    moments = player.moments
    offset = player.log_size()
    spins_before = lucky_draw_spins(player.stored()[1]) if player.game == "luckydraw" else 0
    game = player.start(moments.randrange(1 << 30))
    loaded = False
    if player.kills % 8 == 0:
        time.sleep(moments.uniform(0, 0.6))  # while the store opens and the game loads
    else:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and game.poll() is None:
            if "Loading finished" in player.log_since(offset):
                loaded = True
                break
            time.sleep(0.01)
        delay = moments.uniform(0, options.longest_play)
        time.sleep(delay)
        # A run killed a moment after loading may not have come to its pending rewards yet.
        loaded = loaded and delay >= 0.3
    ended_alone = game.poll() is not None
    if not ended_alone:
        os.kill(game.pid, signal.SIGKILL)
    game.wait()
    player.kills += 1
    log = player.log_since(offset)
    player.in_play += "Loading finished" in log
    found, _ = check_kill(player, log, loaded, spins_before)
    if ended_alone and game.returncode != 0:
        # A run that fails by itself (a script the game refuses, a crash) played nothing the campaign
        # can vouch for: a fault, with the game's last words.
        with open(player.errors, errors="replace") as errors:
            last = errors.read().strip().splitlines()[-1:] or ["no output"]
        found["run failed"].append("exit %d: %s" % (game.returncode, last[0]))
    if player.pad_journal and player.pad_journal_to_near_cap():
        player.pad_journal = False
        player.journal = dict(player.stored_journal())
    return found


def campaign(player, kills, options, report):
    for _ in range(kills):
        found = play_and_kill(player, options)
        for kind, faults in found.items():
            player.counts[kind] += len(faults)
            for fault in faults:
                report("kill %d (%s, %s): %s: %s" % (player.kills, player.game, player.folder, kind, fault))
        report(None)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=3, help="players that play at the same time")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build/release/tavrin"))
    parser.add_argument("--work", help="folder for the players (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the players' folders")
    parser.add_argument("--quiet", action="store_true", help="print only the figures and the faults")
    parser.add_argument("--longest-play", type=float, default=3.0,
                        help="the latest moment of a kill after loading, in seconds")
    options = parser.parse_args()
    if not os.access(options.binary, os.X_OK):
        sys.exit("kill_campaign: no game at %s (build it, or give --binary)" % options.binary)
    if options.kills < 1 or options.jobs < 1:
        sys.exit("kill_campaign: --kills and --jobs must be at least 1")
    work = options.work or tempfile.mkdtemp(prefix="tavrin-kills-")
    os.makedirs(work, exist_ok=True)
    # Every game has a player of its own, and two when that many play at once.
    games = list(GAMES) * max(1, -(-options.jobs // len(GAMES)))
    players = [Player(work, n, game, options.binary, options.seed) for n, game in enumerate(games)]
    shares = [options.kills // len(players) + (n < options.kills % len(players)) for n in range(len(players))]
    started = time.monotonic()
    lock = threading.Lock()
    done = [0]

    def report(line):
        with lock:
            if line is not None:
                print(line, flush=True)
                return
            done[0] += 1
            if not options.quiet and done[0] % 50 == 0:
                totals = {kind: sum(p.counts[kind] for p in players) for kind in KINDS}
                print("%d kills, %d in play, %s, %.0f s" % (done[0], sum(p.in_play for p in players), totals,
                                                           time.monotonic() - started), flush=True)

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            for finished in [pool.submit(campaign, player, share, options, report)
                             for player, share in zip(players, shares) if share]:
                finished.result()
    finally:
        if not options.keep and not options.work:
            shutil.rmtree(work, ignore_errors=True)
    totals = {kind: sum(p.counts[kind] for p in players) for kind in KINDS}
    print("kills: %d (%d in play, after loading) in %.0f s, %d at a time" %
          (sum(p.kills for p in players), sum(p.in_play for p in players), time.monotonic() - started, options.jobs))
    print("kills that left a reward to offer again: %d; a roll under way: %d" %
          (sum(p.left_owed for p in players), sum(p.left_rolling for p in players)))
    for game in GAMES:
        print("  %-9s %4d kills, %4d leaving a reward owed" % (
            game, sum(p.kills for p in players if p.game == game),
            sum(p.left_owed for p in players if p.game == game)))
    print("journal records kept at most: %d (cap %d)" % (max(len(p.journal) for p in players), JOURNAL_CAP))
    print("journal/store mismatches: %d" % totals["mismatch"])
    print("acknowledged saves lost: %d" % totals["ack lost"])
    print("paid plays whose prize was neither credited nor offered again: %d" % totals["prize lost"])
    print("runs that failed by themselves: %d" % totals["run failed"])
    return 0 if not any(totals.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
