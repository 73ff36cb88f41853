"""Writes the three sheets of the ability grid: a lattice of lanes that grows dearer away from its centre."""

from campaign import ROOT

SIDE = 25
CENTRE = SIDE // 2
START_ID = 144
LANE_SPACING = 3
# The furthest a node of each level lies from the start, in steps.
LEVEL_REACH = (3, 6, 9, 12, 15, 19, 24)

# Rows of Chart_AbilityPage.
(TOWER_ATTACK, TOWER_SPEED, TOWER_CRITICAL, TOWER_CRITICAL_DAMAGE, HERO_ATTACK, HERO_HEALTH, HERO_SPEED,
 HERO_CRITICAL, BOSS_DAMAGE, EXPERIENCE, ALL_ATTACK) = range(1, 12)
NO_NODE, START = 0, 100
# Towers grow in the upper half and the hero in the lower; the middle lane has something for both.
UPPER = (TOWER_ATTACK, TOWER_SPEED, TOWER_ATTACK, TOWER_CRITICAL, TOWER_ATTACK, TOWER_CRITICAL_DAMAGE, BOSS_DAMAGE)
LOWER = (HERO_ATTACK, HERO_HEALTH, HERO_SPEED, HERO_ATTACK, HERO_HEALTH, HERO_CRITICAL, EXPERIENCE)
MIDDLE = (TOWER_ATTACK, HERO_HEALTH, BOSS_DAMAGE, HERO_ATTACK, EXPERIENCE)


def steps(x, y):
    return abs(x) + abs(y)


def node_id(x, y):
    return (START_ID + x - y * SIDE) % SIDE**2


def node_type(x, y):
    on_lanes = (x % LANE_SPACING == 0) + (y % LANE_SPACING == 0)
    if steps(x, y) == 0:
        return START
    if on_lanes == 0:
        return NO_NODE
    if on_lanes == 2:
        return ALL_ATTACK
    kinds = UPPER if y > 0 else LOWER if y < 0 else MIDDLE
    return kinds[(steps(x, y) - 1 + 3 * (x > 0) + 2 * (abs(x) // LANE_SPACING)) % len(kinds)]


def node_level(x, y):
    return next(level for level, reach in enumerate(LEVEL_REACH) if steps(x, y) <= reach)


for name, cell in (("ID", node_id), ("Type", node_type), ("Level", node_level)):
    lines = (",".join(str(cell(column - CENTRE, CENTRE - row)) for column in range(SIDE)) for row in range(SIDE))
    # A sheet has no line break at its end.
    (ROOT / "data" / f"Chart_Ability{name}.csv").write_text("\n".join(lines), encoding="utf-8")
