"""Prints how the normal stages vary, block by block of a hundred, and the largest numbers that the last ones reach.

Run it after changing make_maps.py or make_waves.py:  python3 tools/content/survey.py
"""

import csv
from collections import defaultdict

from campaign import ROOT

INT_MAX = 2**31 - 1
HAZARDS = ("StartNerf", "NerfTower", "BossImmune", "Etc", "Etc2", "Etc3")
BLOCK = 100


def table(name, cache={}):
    if name not in cache:
        with open(ROOT / "data" / f"{name}.csv", encoding="utf-8-sig") as file:
            cache[name] = list(csv.DictReader(file))
    return cache[name]


def entries(wave):
    for i in range(1, 5):
        if wave.get(f"Mon_{i}"):
            yield wave[f"Mon_{i}"], float(wave[f"Hp_{i}"]), float(wave[f"Atk_{i}"])


def shape(chart):
    """The order of a table's waves: which roles come, in what numbers, regardless of their strength."""
    return tuple((wave["Kind"], tuple(wave.get(f"Count_{i}", "") for i in range(1, 5))) for wave in table(chart))


def main():
    monsters = {row["ID"]: row for row in table("Chart_Mon")}
    stages = [row for row in table("Chart_MapManager") if row["Type"] == "2"]
    blocks = defaultdict(lambda: defaultdict(set))
    seen = defaultdict(int)
    strongest = {"hp": 0.0, "attack": 0.0, "gold": 0}
    for row in stages:
        block = blocks[int(row["Stage"]) // BLOCK]
        block["field and table"].add((row["Prefab"], row["Chart"]))
        block["wave orders"].add(shape(row["Chart"]))
        block["curse sets"].add(row["Nerf"])
        block["hazards by step"].add((int(row["Stage"]) % 4, tuple(c for c in HAZARDS if row[c])))
        for wave in table(row["Chart"]):
            for monster, hp, attack in entries(wave):
                kind = "bosses" if monsters[monster]["IsBoss"] == "1" else "monsters"
                block[kind].add(monster)
                seen[monster] += 1
                strongest["hp"] = max(strongest["hp"], hp * float(row["Diff_Hp"]))
                strongest["attack"] = max(strongest["attack"], attack * float(row["Diff_Atk"]))
        strongest["gold"] = max(strongest["gold"], int(row["Reward_1"].split("/")[1]))

    columns = ("field and table", "wave orders", "monsters", "bosses", "curse sets", "hazards by step")
    print("stages   " + "  ".join(columns))
    for number, block in sorted(blocks.items()):
        cells = "  ".join(f"{len(block[column]):>{len(column)}}" for column in columns)
        print(f"{number * BLOCK:>3}-{number * BLOCK + BLOCK - 1:<3}  {cells}")
    # The region's own monsters and their cousins; tokens and the modes' extras have ids of their own.
    unused = sorted(m for m in monsters if 200 < int(m) < 400 and m not in seen)
    print("ordinary monsters never met on a normal stage:", " ".join(unused) or "none")
    for name, value in strongest.items():
        print(f"largest {name}: {value:.4g}{'  OVERFLOWS' if value > INT_MAX else ''}")


main()
