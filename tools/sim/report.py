#!/usr/bin/python3
"""Plots of a `tavrin simulate` run: reads days.csv and players.csv in the folder it is given and
writes PNG files beside them, each titled with what the run played.

    /usr/bin/python3 tools/sim/report.py OUT_DIR

Needs Debian's python3-matplotlib (tools/install-deps.sh python3-matplotlib; tavrin simulate runs both).
"""
import os
import sys

from matplotlib.ticker import FuncFormatter

from plot_style import CASH_UNIT, OTHER_COLOURS, RUN_COLOURS, by_day, dollars, plt, read_rows, run_title, save, whole, wrapped

# Upper bounds of the cash ranges (whole dollars) that "cash per hour" is grouped by.
CASH_RANGES = [10, 25, 50, 100, 200, 400]


def cash_range_label(cash):
    low = 0
    for high in CASH_RANGES:
        if cash < high:
            return f"${low}-{high}"
        low = high
    return f"${low}+"


def plot_cash_per_hour(days, out, title):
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
        groups.setdefault(cash_range_label(start), []).append(int(row["credit_Cash"]) / hours)
    labels = [cash_range_label(b - 1) for b in CASH_RANGES] + [f"${CASH_RANGES[-1]}+"]
    labels = [label for label in labels if label in groups]
    fig, ax = plt.subplots(figsize=(12, 7))
    ax.boxplot([groups[label] for label in labels], labels=[f"{label}\n{len(groups[label])} player-days" for label in labels],
               showfliers=False)
    ax.yaxis.set_major_formatter(FuncFormatter(dollars))
    ax.set_xlabel("cash held when the day began")
    ax.set_ylabel("cash earned an hour of play")
    ax.set_title("Cash per hour by cash range")
    save(fig, out, "cash_per_hour.png", [title])


def plot_balances(days, out, title):
    """The spread of the cash and gold balances at the end of each day."""
    grouped = by_day(days)
    fig, axes = plt.subplots(1, 2, figsize=(14, 7))
    for ax, key, formatter, name in ((axes[0], "cash", dollars, "Cash after each day"),
                                     (axes[1], "gold", whole, "Gold after each day")):
        ax.boxplot([[int(r[key]) for r in rows] for rows in grouped.values()], labels=[str(d) for d in grouped],
                   showfliers=False)
        ax.yaxis.set_major_formatter(FuncFormatter(formatter))
        ax.set_xlabel("day")
        ax.set_title(name)
    save(fig, out, "balances.png", [title])


def plot_ads(days, out, title):
    """Rewards of rewarded-ad offers a player gets a day, by path, and the interstitials."""
    grouped = by_day(days)
    mean = lambda rows, key: sum(int(r[key]) for r in rows) / len(rows)
    labels = [str(d) for d in grouped]
    fig, ax = plt.subplots(figsize=(12, 7))
    bottom = [0.0] * len(labels)
    paths = (("rewarded_ads", "reward: ad watched"), ("grants_no_ad_ready", "reward: no ad ready"),
             ("grants_after_early_close", "reward: ad closed early, then no ad"),
             ("interstitial_ads", "interstitial ad"))
    colours = (RUN_COLOURS[0], OTHER_COLOURS[0], OTHER_COLOURS[3], RUN_COLOURS[1])
    for (key, name), colour in zip(paths, colours):
        values = [mean(rows, key) for rows in grouped.values()]
        ax.bar(labels, values, bottom=bottom, label=name, color=colour)
        bottom = [b + v for b, v in zip(bottom, values)]
    ax.set_xlabel("day")
    ax.set_ylabel("a player a day (mean)")
    ax.set_title("Rewarded-ad offers paid, by path, and interstitials")
    ax.legend()
    save(fig, out, "ads_per_day.png", [title])


def plot_milestones(players, days_played, out, title):
    """How many days until an exchange task is done and until the phone prize is complete."""
    fig, axes = plt.subplots(1, 2, figsize=(14, 7))
    labels = [str(d) for d in range(1, days_played + 1)] + ["not yet"]
    for ax, key, name in ((axes[0], "days_to_task", "Day the cash-out opens (a task done)"),
                          (axes[1], "days_to_phone", "Day the phone prize is complete")):
        counts = [0] * len(labels)
        for row in players:
            counts[int(row[key]) - 1 if row[key] else -1] += 1
        ax.bar(labels, counts, color=RUN_COLOURS[0])
        ax.set_xlabel("day")
        ax.set_ylabel("players")
        ax.set_title(name)
    save(fig, out, "milestones.png", [title])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    days = read_rows(os.path.join(out, "days.csv"))
    players = read_rows(os.path.join(out, "players.csv"))
    if not days or not players:
        sys.exit(f"report.py: no rows in {out}/days.csv or players.csv")
    title = wrapped(run_title(out))
    plot_cash_per_hour(days, out, title)
    plot_balances(days, out, title)
    plot_ads(days, out, title)
    plot_milestones(players, max(int(r["day"]) for r in days), out, title)


if __name__ == "__main__":
    main()
