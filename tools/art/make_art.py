#!/usr/bin/env python3
"""Draws every sprite of the game as SVG into assets/SpriteAtlas and assets/Sprites.

Standard library only. Each module below owns one atlas or one screen and yields
(resource path, Svg) pairs; this script writes them, checks each against the nanosvg whitelist and
lists SVGs in those folders that no module drew any more (left in place, for a person to remove).

    python3 tools/art/make_art.py [--only NAME...]
"""
import argparse
import pathlib
import sys

import atlas_bee
import atlas_dice
import atlas_dicestep
import atlas_flyreward
import atlas_language
import atlas_menu
import atlas_panelreward
import atlas_scratch
import dice_track
import screen_common
import screen_dice
import screen_exchange
import screen_loading
import screen_luckydraw
import screen_menu
import screen_popups
import screen_redeem
import screen_scratch
import screen_slots
import screen_strips
import screen_wheel
from check_svg import problems

ASSETS = pathlib.Path(__file__).resolve().parent.parent.parent / "assets"
MODULES = [atlas_flyreward, atlas_bee, atlas_dice, atlas_dicestep, atlas_menu, atlas_panelreward, atlas_scratch,
           atlas_language, screen_common, screen_loading, screen_menu, screen_dice, dice_track, screen_strips, screen_popups,
           screen_redeem, screen_exchange, screen_luckydraw, screen_slots, screen_wheel, screen_scratch]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--only", nargs="*", help="module names to draw (default: all)")
    args = parser.parse_args()
    written = set()
    failures = 0
    for module in MODULES:
        name = module.__name__
        if args.only and name not in args.only:
            continue
        count = 0
        for resource, svg in module.sprites():
            path = ASSETS / f"{resource}.svg"
            if path in written:
                print(f"{resource}: drawn twice", file=sys.stderr)
                failures += 1
            text = svg.text()
            for line in problems(text):
                print(f"{resource}: {line}", file=sys.stderr)
                failures += 1
            svg.write(path)
            written.add(path)
            count += 1
        print(f"{name}: {count} sprites")
    if not args.only:
        for folder in ("SpriteAtlas", "Sprites"):
            for path in sorted((ASSETS / folder).rglob("*.svg")):
                if path not in written:
                    print(f"not drawn by any module: {path.relative_to(ASSETS)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
