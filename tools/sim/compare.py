#!/usr/bin/python3
"""Side-by-side plots of two `tavrin simulate` runs, both on one axis in each panel: run A blue and
solid, run B orange and dashed. Written by `tavrin simulate compare` beside its tables.

    /usr/bin/python3 tools/sim/compare.py RUN_A RUN_B OUT_DIR
"""
import os
import statistics
import sys

from matplotlib.ticker import FuncFormatter

from plot_style import RUN_COLOURS, RUN_HATCHES, RUN_LINES, by_day, dollars, plt, read_rows, run_title, save, whole, wrapped


def per_player(days, key, last_day_only=False):
    """{player: value}: the sum over the days, or the value on the last day."""
    values = {}
    for row in days:
        if last_day_only:
            values[row["player"]] = int(row[key])
        else:
            values[row["player"]] = values.get(row["player"], 0) + int(row[key])
    return list(values.values())


def titles(runs):
    return [wrapped(f"{name}: {run_title(folder)}") for name, folder in zip("AB", runs)]


def plot_distributions(runs, tables, out, days_played):
    """Per-player totals over the run: one histogram a run, both on one axis, medians marked."""
    panels = ((f"Cash after day {days_played}", "cash", True, dollars),
              ("Cash earned", "credit_Cash", False, dollars),
              (f"Gold after day {days_played}", "gold", True, whole),
              ("Dice rolls", "rolls", False, whole),
              ("Rewarded ads watched", "rewarded_ads", False, whole),
              ("Scratch cards played", "scratch_cards", False, whole))
    fig, axes = plt.subplots(2, 3, figsize=(18, 10))
    for ax, (name, key, last, formatter) in zip(axes.flat, panels):
        samples = [per_player(days, key, last) for days in tables]
        low = min(min(s) for s in samples)
        high = max(max(s) for s in samples)
        bins = 25 if high > low else 1
        for i, values in enumerate(samples):
            ax.hist(values, bins=bins, range=(low, high if high > low else low + 1), histtype="step",
                    linewidth=2.5, linestyle=RUN_LINES[i], color=RUN_COLOURS[i], hatch=RUN_HATCHES[i],
                    label=f"{'AB'[i]}: median {formatter(statistics.median(values))}")
            ax.axvline(statistics.median(values), color=RUN_COLOURS[i], linestyle=RUN_LINES[i], linewidth=1.5)
        ax.xaxis.set_major_formatter(FuncFormatter(formatter))
        ax.tick_params(axis="x", labelrotation=20)
        ax.set_title(name)
        ax.set_ylabel("players")
        ax.legend()
    save(fig, out, "compare_distributions.png", titles(runs))


def plot_per_day(runs, tables, out):
    """Day by day: the median with the middle half of the players shaded, both runs on one axis."""
    panels = (("Cash at the end of the day", "cash", dollars), ("Gold at the end of the day", "gold", whole),
              ("Dice rolls a day", "rolls", whole), ("Rewarded ads watched a day", "rewarded_ads", whole))
    fig, axes = plt.subplots(2, 2, figsize=(16, 10))
    for ax, (name, key, formatter) in zip(axes.flat, panels):
        for i, days in enumerate(tables):
            grouped = by_day(days)
            x = list(grouped)
            quartiles = [statistics.quantiles([int(r[key]) for r in rows], n=4, method="inclusive")
                         if len(rows) > 1 else [int(rows[0][key])] * 3 for rows in grouped.values()]
            ax.plot(x, [q[1] for q in quartiles], color=RUN_COLOURS[i], linestyle=RUN_LINES[i], linewidth=2.5,
                    marker="o", label=f"{'AB'[i]} median")
            ax.fill_between(x, [q[0] for q in quartiles], [q[2] for q in quartiles], color=RUN_COLOURS[i],
                            alpha=0.2, hatch=RUN_HATCHES[i], label=f"{'AB'[i]} middle half")
        ax.yaxis.set_major_formatter(FuncFormatter(formatter))
        ax.set_xticks(x)
        ax.set_xlabel("day")
        ax.set_title(name)
        ax.legend()
    save(fig, out, "compare_per_day.png", titles(runs))


def plot_milestones(runs, tables, out):
    """The share of players for whom the cash-out has opened, and the phone prize's pieces, by day."""
    fig, axes = plt.subplots(1, 2, figsize=(16, 7))
    for i, days in enumerate(tables):
        grouped = by_day(days)
        shares = [100.0 * sum(int(r["task_done"]) for r in rows) / len(rows) for rows in grouped.values()]
        axes[0].plot(list(grouped), shares, color=RUN_COLOURS[i], linestyle=RUN_LINES[i], linewidth=2.5, marker="o",
                     label="AB"[i])
        # The record keeps the pieces in tenths.
        pieces = [statistics.median(int(r["phone_debris"]) / 10 for r in rows) for rows in grouped.values()]
        axes[1].plot(list(grouped), pieces, color=RUN_COLOURS[i], linestyle=RUN_LINES[i], linewidth=2.5, marker="o",
                     label=f"{'AB'[i]} median")
    axes[0].set_ylim(-2, 102)
    axes[0].set_ylabel("players (%)")
    axes[0].set_title("Cash-out reached (an exchange task done)")
    axes[1].set_ylim(0, 10.2)
    axes[1].set_ylabel("pieces of 10")
    axes[1].set_title("Phone prize pieces collected")
    for ax in axes:
        ax.set_xlabel("day")
        ax.legend()
    save(fig, out, "compare_milestones.png", titles(runs))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    runs, out = sys.argv[1:3], sys.argv[3]
    tables = [read_rows(os.path.join(run, "days.csv")) for run in runs]
    if not all(tables):
        sys.exit("compare.py: a run has no rows in its days.csv")
    days_played = max(int(r["day"]) for r in tables[0])
    plot_distributions(runs, tables, out, days_played)
    plot_per_day(runs, tables, out)
    plot_milestones(runs, tables, out)


if __name__ == "__main__":
    main()
