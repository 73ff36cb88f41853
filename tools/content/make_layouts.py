"""Writes the fixed obstruction layouts of the normal field, "Obstruction_1" and so on.

Blocks stand on even points. Each layout is a few short walls, repeated by a symmetry so that it looks built.
"""

import random

from campaign import LAYOUTS, ROOT

SEED = 7
COLUMNS = range(-6, 7, 2)
ROWS = range(-8, 9, 2)
# The first and last row stay open, and the hero starts in the middle.
PLACES = {(x, y) for x in COLUMNS for y in ROWS[1:-1]} - {(0, 0)}
FEWEST_BLOCKS, MOST_BLOCKS = 6, 12
SYMMETRIES = (lambda x, y: (-x, y), lambda x, y: (-x, -y), lambda x, y: (x, y), lambda x, y: (-x, y - 4))
WALLS = ([(0, 0)], [(0, 0)], [(0, 0), (2, 0)], [(0, 0), (0, 2)], [(0, 0), (2, 0), (4, 0)], [(0, 0), (2, 0), (0, 2)])

dice = random.Random(SEED)


def pick(options):
    # Only random() itself is promised to stay the same between versions of Python.
    return options[int(dice.random() * len(options))]


def is_open(blocks):
    """No free ground is cut off."""
    free = {(x, y) for x in COLUMNS for y in ROWS} - blocks
    frontier = [(0, 0)]
    while frontier:
        x, y = frontier.pop()
        if (x, y) in free:
            free.remove((x, y))
            frontier += [(x + 2, y), (x - 2, y), (x, y + 2), (x, y - 2)]
    return not free


def layout(index):
    mirror = SYMMETRIES[index % len(SYMMETRIES)]
    wanted = FEWEST_BLOCKS + index * 3 % (MOST_BLOCKS - FEWEST_BLOCKS)
    blocks = set()
    while len(blocks) < wanted:
        left, bottom = pick(sorted(PLACES))
        wall = {(left + x, bottom + y) for x, y in pick(WALLS)}
        wall |= {mirror(x, y) for x, y in wall}
        if wall <= PLACES and len(blocks | wall) <= MOST_BLOCKS and is_open(blocks | wall):
            blocks |= wall
    return sorted(blocks)


def main():
    lines = ["<!-- Written by tools/content/make_layouts.py. -->", "<Templates>"]
    for index in range(LAYOUTS):
        points = ", ".join(f"{x} {y}" for x, y in layout(index))
        lines.append(f'  <Template name="Obstruction_{index + 1}"><ObstructionLayout points="{points}"/></Template>')
    path = ROOT / "assets/templates/battle/maps/layouts.xml"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines + ["</Templates>", ""]), encoding="utf-8")


main()
