#!/usr/bin/python3
"""Plots of a `tavrin simulate` report: reads days.csv and players.csv in the folder it is given and
writes PNG files beside them.

    /usr/bin/python3 tools/sim/report.py OUT_DIR

Needs Debian's python3-matplotlib (tools/install-deps.sh python3-matplotlib; tavrin simulate runs both).
"""
import csv
import os
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("report.py: matplotlib is missing; install it with tools/install-deps.sh python3-matplotlib")

# Cash is stored in hundredths of the shown unit; the plots show whole units.
CASH_UNIT = 100.0
# Upper bounds of the cash ranges (whole units) that "cash per hour" is grouped by.
CASH_RANGES = [10, 25, 50, 100, 200, 400]


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def cash_range_label(cash):
    low = 0
    for high in CASH_RANGES:
        if cash < high:
            return f"{low}-{high}"
        low = high
    return f"{low}+"


def save(fig, out, name):
    fig.tight_layout()
    path = os.path.join(out, name)
    fig.savefig(path, dpi=80)
    plt.close(fig)
    print("report.py: wrote", path)


def plot_cash_per_hour(days, out):
    """Cash earned an hour of play, grouped by the balance the player held when the day began."""
    groups = {}
    previous = {}
    for row in days:
        player = row["player"]
        start = previous.get(player, 0.0)
        previous[player] = int(row["cash"]) / CASH_UNIT
        hours = int(row["play_seconds"]) / 3600.0
        if hours <= 0:
            continue
        groups.setdefault(cash_range_label(start), []).append(int(row["credit_Cash"]) / CASH_UNIT / hours)
    labels = [cash_range_label(b - 1) for b in CASH_RANGES] + [f"{CASH_RANGES[-1]}+"]
    labels = [label for label in labels if label in groups]
    fig, ax = plt.subplots(figsize=(6, 3.6))
    ax.boxplot([groups[label] for label in labels], labels=labels, showfliers=False)
    ax.set_xlabel("cash held when the day began")
    ax.set_ylabel("cash earned an hour of play")
    ax.set_title("Cash per hour by cash range")
    for i, label in enumerate(labels, start=1):
        ax.annotate(f"n={len(groups[label])}", (i, 0), textcoords="offset points", xytext=(0, -28),
                    ha="center", fontsize=7, annotation_clip=False)
    save(fig, out, "cash_per_hour.png")


def plot_balances(days, out):
    """The spread of the cash and gold balances at the end of each day."""
    by_day = {}
    for row in days:
        by_day.setdefault(int(row["day"]), []).append(row)
    order = sorted(by_day)
    fig, axes = plt.subplots(1, 2, figsize=(8, 3.6))
    for ax, key, unit, title in ((axes[0], "cash", CASH_UNIT, "Cash after each day"),
                                 (axes[1], "gold", 1.0, "Gold after each day")):
        ax.boxplot([[int(r[key]) / unit for r in by_day[d]] for d in order], labels=[str(d) for d in order],
                   showfliers=False)
        ax.set_xlabel("day")
        ax.set_title(title)
    save(fig, out, "balances.png")


def plot_ads(days, out):
    """Ads a player watches a day: rewarded ads watched to the end and interstitials."""
    by_day = {}
    for row in days:
        entry = by_day.setdefault(int(row["day"]), ([], []))
        entry[0].append(int(row["rewarded_ads"]))
        entry[1].append(int(row["interstitial_ads"]))
    order = sorted(by_day)
    fig, ax = plt.subplots(figsize=(6, 3.6))
    mean = lambda values: sum(values) / len(values) if values else 0
    rewarded = [mean(by_day[d][0]) for d in order]
    interstitial = [mean(by_day[d][1]) for d in order]
    ax.bar([str(d) for d in order], rewarded, label="rewarded")
    ax.bar([str(d) for d in order], interstitial, bottom=rewarded, label="interstitial")
    ax.set_xlabel("day")
    ax.set_ylabel("ads a player (mean)")
    ax.set_title("Ads a day")
    ax.legend()
    save(fig, out, "ads_per_day.png")


def plot_milestones(players, days_played, out):
    """How many days until an exchange task is done and until the phone prize is complete."""
    fig, axes = plt.subplots(1, 2, figsize=(8, 3.6))
    labels = [str(d) for d in range(1, days_played + 1)] + ["not yet"]
    for ax, key, title in ((axes[0], "days_to_task", "Days to an exchange task"),
                           (axes[1], "days_to_phone", "Days to the phone prize")):
        counts = [0] * len(labels)
        for row in players:
            counts[int(row[key]) - 1 if row[key] else -1] += 1
        ax.bar(labels, counts)
        ax.set_xlabel("day")
        ax.set_ylabel("players")
        ax.set_title(title)
    save(fig, out, "milestones.png")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    days = read_rows(os.path.join(out, "days.csv"))
    players = read_rows(os.path.join(out, "players.csv"))
    if not days or not players:
        sys.exit(f"report.py: no rows in {out}/days.csv or players.csv")
    plot_cash_per_hour(days, out)
    plot_balances(days, out)
    plot_ads(days, out)
    plot_milestones(players, max(int(r["day"]) for r in days), out)


if __name__ == "__main__":
    main()
