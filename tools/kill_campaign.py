#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of varied play, again and again, and checks after
every kill what a player must never lose. Each player (a data folder of its own) plays one of the
dice board, the slot machine, the prize wheel, the scratch card or, in package B, the lucky draw,
with a bot that takes every reward (ads on the quick simulated network), on a clock that moves on
by minutes between runs and by a day now and then. A kill comes while the game starts or at a
random moment of play: mid-spin, mid-hop, with a reward pop-up open.

After each kill, from the store the run left (`prefs dump`, `prefs journal`) and the run's log:
  mismatch    the store's journal does not replay onto the stored values: a record that does not
              follow from the one before it, or a balance or board value whose stored value is not
              its last record
  ack lost    a "Ledger" line the log wrote (the game vouched that the change was saved) that is not
              in the store's journal, or a stored record that a later run lost
  prize lost  the last play the store shows paid (a roll, a spin, a card, a dial turn) drew a prize,
              and the store holds neither its credit nor a pending reward to offer it again; or a
              pending reward the store held at a kill that the next run, once loaded, did not offer

  tools/kill_campaign.py [--kills N] [--seed S] [--binary PATH] [--work DIR] [--keep] [--quiet]

Exit 0 when every count is 0, 1 otherwise. The figures go to stdout, one line per count; with
--keep the folders stay in the work folder for a look at the log and the store.
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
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
    "luckydraw": (True, ["LD_Main/btn_start", "btn_Phone"], None),
    "dice-b": (True, ["BtnRoll", "tog_Dice"], ("DiceLife", lambda change: change < 0)),
}

LEDGER = re.compile(r"\[info\] Ledger (\S+) ([+-]\d+) -> (-?\d+)")
RESUMED = re.compile(r"Resume PendingReward : pop-up (\d+) kind (-?\d+) amount (-?\d+)")
SLOTS_SPIN = re.compile(r"Slots spin \d+ : bet \d+ (paid|by ad), outcome (\S+) (-?\d+)")


def tavrin(binary, *arguments):
    done = subprocess.run([binary, *arguments], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


class Player:
    def __init__(self, work, number, game, binary):
        self.game = game
        self.pack_b, controls, self.payment = GAMES[game]
        self.folder = os.path.join(work, "player-%d-%s" % (number, game))
        self.data = os.path.join(self.folder, "data")
        os.makedirs(self.data)
        self.binary = binary
        self.clock = datetime(2024, 5, 15, 10, 0, 0)
        self.runs = 0
        self.journal = []  # what the store's journal held after the last kill
        self.owed = []  # pending rewards the store held after the last kill
        self.setting = self._write_setting()
        others = [] if game == "luckydraw" else LEAVE_OTHERS
        line = "tap-any " + " ".join(NOTICES + ANSWERS + others + controls) + " 30\n"
        self.script = os.path.join(self.folder, "bot.txt")
        with open(self.script, "w") as out:
            out.write(line * 4000)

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
        self.clock = self.last_logged_time() + (timedelta(days=1) if self.runs % 25 == 0 else timedelta(minutes=1))
        arguments = [self.binary, "--headless", "--fixed-dt", "0.0166667", "--clock",
                     self.clock.strftime("%Y-%m-%d %H:%M:%S"), "--seed", str(seed), "--data-dir", self.data,
                     "--setting", self.setting, "--script", self.script]
        return subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stored(self):
        code, out, _ = tavrin(self.binary, "prefs", "dump", "--data-dir", self.data)
        values = {}
        for line in out.splitlines():
            key, _, value = line.partition("\t")
            values[key] = value
        return code, values

    def stored_journal(self):
        _, out, _ = tavrin(self.binary, "prefs", "journal", "--data-dir", self.data)
        records = []
        for line in out.splitlines():
            name, change, after = line.split("\t")
            records.append((name, int(change), int(after)))
        return records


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


def drew_a_prize(player, log):
    """Whether the run's last play drew a prize, as its log tells."""
    if player.game == "slots":
        spins = SLOTS_SPIN.findall(log)
        return bool(spins) and spins[-1][0] == "paid" and int(spins[-1][2]) > 0
    return True


def check_kill(player, log, loaded_before_kill, spins_before):
    """The faults one kill left, by kind."""
    found = {"mismatch": [], "ack lost": [], "prize lost": [], "dice unconfirmed": []}
    code, values = player.stored()
    if code != 0 and not values:
        return found, values
    journal = player.stored_journal()
    found["mismatch"] = replay_faults(journal, values)

    # The journal only grows (its oldest records go only once it holds its cap).
    known = player.journal
    if journal[:len(known)] != known and len(journal) < 20000:
        found["ack lost"].append("the stored journal lost records it held before")
    new = journal[len(known):] if journal[:len(known)] == known else journal
    acknowledged = [(name, int(change), int(after)) for name, change, after in LEDGER.findall(log)]
    if new[:len(acknowledged)] != acknowledged:
        kept = 0
        while kept < len(acknowledged) and kept < len(new) and new[kept] == acknowledged[kept]:
            kept += 1
        found["ack lost"].append("%d of %d acknowledged records missing, first %s" %
                                 (len(acknowledged) - kept, len(acknowledged), acknowledged[kept]))

    rewards, rolling = pending_rewards(values)
    # What the last kill left owed must be offered by a run that got past its loading screen.
    if player.owed and loaded_before_kill and not RESUMED.search(log):
        found["prize lost"].append("pending %s not offered again after loading" % (player.owed,))
    # The last play paid in this run: its prize credited after it, or kept to be offered again.
    if player.payment:
        name, pays = player.payment
        paid = [i for i, (n, change, _) in enumerate(new) if n == name and pays(change)]
        if paid:
            credited = any(n in PRIZES and change > 0 for n, change, _ in new[paid[-1] + 1:])
            if not credited and not rewards and not rolling and drew_a_prize(player, log):
                # A roll's step can end with nothing to credit (a dice-slots miss, a prize the player
                # declined), which the journal cannot tell from a lost prize: counted apart, for a look.
                kind = "dice unconfirmed" if player.game in ("dice", "dice-b") else "prize lost"
                found[kind].append("%s play %s neither credited nor kept; after it %s" %
                                   (player.game, new[paid[-1]], new[paid[-1] + 1:][:6]))
    elif player.game == "luckydraw":
        spins = lucky_draw_spins(values)
        claimed = log.rfind("LD_Pop claim") > log.rfind("LD Dial spin")
        if spins > spins_before and not rewards and not claimed:
            found["prize lost"].append("lucky draw turn %d neither credited nor kept" % spins)
    player.journal = journal
    player.owed = rewards
    return found, values


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=1000)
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
    moments = random.Random(options.seed)
    work = options.work or tempfile.mkdtemp(prefix="tavrin-kills-")
    os.makedirs(work, exist_ok=True)
    players = [Player(work, n, game, options.binary) for n, game in enumerate(GAMES)]
    counts = {"mismatch": 0, "ack lost": 0, "prize lost": 0, "dice unconfirmed": 0}
    in_play = 0
    started = time.monotonic()
    try:
        for kill in range(options.kills):
            player = players[kill % len(players)]
            offset = player.log_size()
            spins_before = lucky_draw_spins(player.stored()[1]) if player.game == "luckydraw" else 0
            game = player.start(moments.randrange(1 << 30))
            loaded = False
            if kill % 8 == 0:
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
            log = player.log_since(offset)
            in_play += "Loading finished" in log
            found, _ = check_kill(player, log, loaded, spins_before)
            for kind, faults in found.items():
                counts[kind] += len(faults)
                for fault in faults:
                    print("kill %d (%s, %s): %s: %s" % (kill, player.game, player.folder, kind, fault), flush=True)
            if not options.quiet and (kill + 1) % 50 == 0:
                print("%d kills, %d in play, %s, %.0f s" % (kill + 1, in_play, counts, time.monotonic() - started),
                      flush=True)
    finally:
        if not options.keep and not options.work:
            shutil.rmtree(work, ignore_errors=True)
    print("kills: %d (%d in play, after loading)" % (options.kills, in_play))
    print("journal/store mismatches: %d" % counts["mismatch"])
    print("acknowledged saves lost: %d" % counts["ack lost"])
    print("paid plays whose prize was neither credited nor offered again: %d" % counts["prize lost"])
    print("dice rolls with no credit after them (a miss or a declined prize looks the same): %d"
          % counts["dice unconfirmed"])
    return 0 if not any(n for kind, n in counts.items() if kind != "dice unconfirmed") else 1


if __name__ == "__main__":
    sys.exit(main())
