"""What the simulator's plots share: the matplotlib set-up, a readable size, colours that colour-blind
readers tell apart (Okabe and Ito's palette), the run's title from its run.json, and the player's units."""
import csv
import math
import json
import os
import sys
import textwrap

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("the plots need matplotlib: tools/install-deps.sh python3-matplotlib")

# Cash is stored in hundredths of a dollar.
CASH_UNIT = 100.0
# Run A blue and solid, run B orange and dashed: told apart by colour and by line alike.
RUN_COLOURS = ("#0072B2", "#E69F00")
RUN_LINES = ("-", "--")
RUN_HATCHES = ("", "//")
OTHER_COLOURS = ("#009E73", "#CC79A7", "#56B4E9", "#D55E00")

plt.rcParams.update({
    "font.size": 15,
    "axes.titlesize": 16,
    "axes.labelsize": 15,
    "xtick.labelsize": 13,
    "ytick.labelsize": 13,
    "legend.fontsize": 13,
    "figure.titlesize": 14,
    "axes.grid": True,
    "grid.alpha": 0.3,
    "figure.constrained_layout.use": True,
})


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def run_title(folder):
    """The line that names what the run played (see run.json)."""
    try:
        with open(os.path.join(folder, "run.json")) as f:
            return json.load(f)["title"]
    except (OSError, ValueError, KeyError):
        return os.path.basename(os.path.normpath(folder))


def wrapped(text, width=110):
    return "\n".join(textwrap.wrap(text, width))


def dollars(hundredths, _position=None):
    """$12.34; whole dollars without cents ($50), as an axis's ticks mostly are."""
    cents = math.floor(hundredths + 0.5)
    sign = "-" if cents < 0 else ""
    return f"{sign}${abs(cents) // 100:,}" if cents % 100 == 0 else f"{sign}${abs(cents) / CASH_UNIT:,.2f}"


def whole(value, _position=None):
    return f"{value:,.0f}" if abs(value - round(value)) < 1e-9 or abs(value) >= 100 else f"{value:,.1f}"


def by_day(days):
    """{day: [rows]} in day order."""
    grouped = {}
    for row in days:
        grouped.setdefault(int(row["day"]), []).append(row)
    return dict(sorted(grouped.items()))


def save(fig, out, name, title_lines):
    fig.suptitle("\n".join(title_lines), ha="left", x=0.01, fontsize=12)
    path = os.path.join(out, name)
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print("wrote", path)
