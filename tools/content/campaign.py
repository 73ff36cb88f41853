"""What the map and wave generators share: the regions, their monsters, and how a table is written."""

import csv
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Rows of Chart_Mon.
(SLIME, CAP, GOBLIN, SKELETON, BEETLE, BOAR, SPIDER, SNAIL, CACTUS, MUMMY, SCORPION, SNOWLING, PENGUIN, GOLEM,
 FROG, STUMP, RAT, CRAB, IMP, KNIGHT, PUMPKIN, WOLF, FLAME, MOLE, BAT, WASP, GHOST, CROW, EYE, DRAKE,
 MOTH) = range(201, 232)
(SLIME_KING, QUILLBACK, PYRE_LORD, MOREL, BOOMTUSK, YETI, JAILER, TOCK, BONECALLER, BROODMOTHER, BRIAR_MAW,
 ASHWING, ELDER_ROT, KRAKEN, PHARAOH, ROC) = range(502, 518)
COLOSSUS = 551
DAILY_BOSSES = range(5413, 5418)
GUILD_WEEK_BOSSES = range(5513, 5517)  # the second guild dungeon's, one a week
COUSIN = 100  # added to an ordinary monster's id, gives its tougher cousin


@dataclass(frozen=True)
class Region:
    look: str  # the battlefield, and the end of its templates', picture's and name's keys
    music: str
    common: tuple  # walkers of ordinary pace
    fast: int
    tough: int
    flyer: int
    bosses: tuple
    tables: tuple  # its wave tables, from the gentlest to the hardest


# The campaign goes through these in order, again and again. Normal_3 and Normal_5 are only other names for
# Normal_2 and Normal_4.
REGIONS = (
    Region("Meadow", "BGM_Battle", (SLIME, CAP, GOBLIN), BOAR, SNAIL, WASP,
           (SLIME_KING, QUILLBACK, MOREL, BOOMTUSK), ("Normal_1", "Normal_2", "Normal_4", "Normal_6")),
    Region("Autumn", "BGM_Battle", (PUMPKIN, CAP, GOBLIN), WOLF, STUMP, CROW,
           (ELDER_ROT, QUILLBACK, BRIAR_MAW, ROC), ("Normal_7", "Normal_8", "Normal_9", "Normal_10")),
    Region("Desert", "BGM_Battle", (CACTUS, MUMMY, SCORPION), SPIDER, BEETLE, CROW,
           (PHARAOH, BOOMTUSK, ROC, TOCK), ("Normal_11", "Normal_12", "Normal_13", "Normal_14")),
    Region("Swamp", "BGM_Dungeon", (FROG, CRAB, SLIME), RAT, SNAIL, MOTH,
           (KRAKEN, MOREL, BROODMOTHER, BRIAR_MAW), ("Normal_15", "Normal_16", "Normal_17", "Normal_18")),
    Region("Cave", "BGM_Dungeon", (MOLE, GOBLIN, SKELETON), SPIDER, GOLEM, BAT,
           (BROODMOTHER, JAILER, BOOMTUSK, MOREL), ("Normal_19", "Normal_20", "Normal_21", "Normal_22")),
    Region("Ice", "BGM_Dungeon", (SNOWLING, PENGUIN, SKELETON), WOLF, GOLEM, DRAKE,
           (YETI, TOCK, ROC, JAILER), ("Normal_23", "Normal_24", "Normal_25", "Normal_26")),
    Region("Ruin", "BGM_Battle", (SKELETON, MUMMY, CAP), RAT, KNIGHT, GHOST,
           (BONECALLER, JAILER, TOCK, PHARAOH), ("Normal_27", "Normal_28", "Normal_29", "Normal_30")),
    Region("Volcano", "BGM_Boss", (IMP, FLAME, SCORPION), BOAR, GOLEM, EYE,
           (PYRE_LORD, ASHWING, BONECALLER, BOOMTUSK), ("Normal_351", "Normal_361", "Normal_371", "Normal_381")),
)
REGION = {region.look: region for region in REGIONS}
# The very first stage has a gentler table of its own; every hundredth gathers the bosses of all regions.
FIRST_TABLE, GAUNTLET_TABLE = "Stage_1", "Normal_391"
STAGE_WAVES = 16
LAYOUTS = 70
# The row of Chart_Shop that the first win of a stage (from 0) puts on offer.
STAGE_PACKAGES = {4: 10001, 14: 10002} | {stage - 1: 60000 + stage for stage in (30, *range(50, 701, 50))}


def number(value):
    """At most four significant digits, and never an exponent."""
    return f"{float(f'{value:.4g}'):f}".rstrip("0").rstrip(".")


def write_chart(name, columns, rows):
    """Writes data/<name>.csv from dictionaries; what a row leaves out stays empty."""
    with open(ROOT / "data" / f"{name}.csv", "w", newline="", encoding="utf-8") as file:
        writer = csv.DictWriter(file, columns, lineterminator="\n")
        writer.writeheader()
        for row in rows:
            writer.writerow({key: number(cell) if isinstance(cell, float) else cell for key, cell in row.items()})
