"""Writes Chart_MapManager, one row for each map and stage, and Chart_MapBalance, for the maps with many stages."""

from campaign import *

STAGES = 700
FIRST_STAGE_ID = 1001
STAGES_IN_A_REGION = 4
# A stage's monsters have (1 + HP_SLOPE x stage) ^ HP_POWER times the wave table's hit points.
HP_SLOPE, HP_POWER = 0.085, 1.4
# The first normal stages have up to this share fewer hit points, less with each stage until EASED_STAGES: a new
# player meets the first pairs of bosses with the starting towers alone.
EASE, EASED_STAGES = 0.12, 8
ATTACK_SLOPE = 0.04
# Stages from which the field turns against the player. They are counted from 0, like all stages here.
CURSES_FROM, STURDY_FROM, CURSED_STONES_FROM, START_CURSE_FROM = 8, 20, 44, 60
IRONHIDES_FROM, BOSS_IMMUNITY_FROM, DRIFTERS_FROM = 100, 120, 350

# Curse cards (Chart_InShop), in the order in which the campaign brings them in, one more every few stages.
CURSES = (14, 13, 11, 15, 10, 22, 20, 21, 23, 16, 17, 18, 19)
STAGES_PER_CURSE = 6
# Once all of them are in, each visit to a region deals a window of this many, which moves on by CURSE_STEP
# from one visit to the next, so that stages differ in what they throw at the player.
CURSES_AT_ONCE, CURSE_STEP = 7, 5
# From this lap of the regions on, the hazards that a region keeps for one of its stages move to another one
# with each second lap.
TWIST_FROM_LAP = 2
GRAVESTONES = (801, 802, 803, 804)
STUN, POISON, ALL_SLOWS = 1, 7, 2000

EXP, GOLD, DIA, ITEM_KEY, TOWER_KEY, PET_KEY = 0, 1, 2, 111, 121, 131
# Map type: the normal stage that its first stage equals. Its curses come on top, so it is one that a player who
# has just reached the dungeon's account level has cleared some time ago.
CURSE_DUNGEONS = {41: 2, 42: 5, 43: 6, 44: 8}
CURSE_STAGE_STEP = 8  # normal stages that each further one adds
ENDLESS_STAGES = 300

COLUMNS = ("ID Type Stage Name Explain Image BGM Prefab Chart Obstruction Prev Next Ticket Limit UnLock Rank "
           "StartTime StartBuff MonCount Multiply_Hp Diff_Hp Multiply_Atk Diff_Atk BossImmune Nerf NerfCnt "
           "StartNerf NerfTower Etc Etc2 Etc3 Gold Dia AccountExp ItemDrop ItemGrade PetDrop PetGrade RelicsGrade "
           "Wave Reward_1 Reward_2 Reward_3 SotangReward ClearPackage").split()


def slashed(values):
    return "/".join(number(value) if isinstance(value, float) else str(value) for value in values)


def hit_points(stage):
    return (1 + HP_SLOPE * stage) ** HP_POWER


def ease(stage):
    return 1 - EASE * max(0, 1 - stage / EASED_STAGES)


def attack(stage):
    return 1 + ATTACK_SLOPE * stage


def pay(stage):
    """What each wave reached pays."""
    return {"Gold": round(12 + 1.5 * stage), "Dia": 0.3 + 0.002 * stage, "AccountExp": 3 + 0.35 * stage}


def grade_weights(stage):
    """Over the eight grades: each is rarer than the one before by a factor that shrinks as the stages go by."""
    ratio = 0.16 + 0.44 * stage / (stage + 120)
    best = min(3 + stage // 25, 7)
    return slashed(100 * ratio ** grade if grade <= best else 0 for grade in range(8))


def drops(source, stage):
    weights = grade_weights(stage)
    return {"ItemDrop": source, "ItemGrade": weights, "PetDrop": source, "PetGrade": weights, "RelicsGrade": weights}


def field(look):
    return {"Image": f"Stage_{look}", "BGM": REGION[look].music}


def normal_stage(stage):
    visit, step = divmod(stage, STAGES_IN_A_REGION)
    region = REGIONS[visit % len(REGIONS)]
    lap = visit // len(REGIONS)
    table = region.tables[(step + lap) % len(region.tables)]
    waves = STAGE_WAVES
    if stage == 0:
        table, waves = FIRST_TABLE, 12
    elif (stage + 1) % 100 == 0:
        table = GAUNTLET_TABLE
    last_of_region = step == STAGES_IN_A_REGION - 1
    row = {"ID": FIRST_STAGE_ID + stage, "Type": 2, "Stage": stage, "Name": f"Map_{region.look}_{lap % 2 + 1}",
           "Prefab": f"Map_Normal_{region.look}", "Chart": table, "Obstruction": f"Obstruction_{stage % LAYOUTS + 1}",
           "Prev": FIRST_STAGE_ID + stage - 1 if stage > 0 else "",
           "Next": FIRST_STAGE_ID + min(stage + 1, STAGES - 1),
           "Ticket": 5, "Rank": 0, "StartTime": 4, "StartBuff": 2 if stage < CURSES_FROM else 3,
           "Diff_Hp": hit_points(stage) * ease(stage), "Diff_Atk": attack(stage),
           "Wave": slashed((waves // 2, waves * 3 // 4, waves)),
           "Reward_1": slashed((GOLD, 150 + 25 * stage)), "Reward_2": slashed((DIA, 15 + stage // 10)),
           "Reward_3": slashed(((ITEM_KEY, TOWER_KEY, ITEM_KEY, PET_KEY if stage > 8 else TOWER_KEY)[step], 1))}
    row |= field(region.look) | pay(stage) | drops("Map_2", stage)
    if stage in STAGE_PACKAGES:
        row["ClearPackage"] = slashed((STAGE_PACKAGES[stage], stage))

    if stage >= CURSES_FROM:
        row |= {"Nerf": slashed(curses(stage, visit)), "NerfCnt": 7 if stage < 40 else 5 if stage < 200 else 4}
    # Which of the region's stages has which hazard.
    role = (step + (lap // 2 if lap >= TWIST_FROM_LAP else 0)) % STAGES_IN_A_REGION
    if stage >= STURDY_FROM and role == 1:
        row["Etc3"] = min(1 + stage // 60, 4)
    if stage >= CURSED_STONES_FROM and role == 2:
        row["NerfTower"] = slashed(GRAVESTONES[(visit + i) % 4] for i in range(1 if stage < 250 else 2))
    if stage >= START_CURSE_FROM and role == 3:
        row["StartNerf"] = (24, 25, 26, 29)[visit % 4]
    if stage >= IRONHIDES_FROM and role == 0:
        row["Etc2"] = max(20 - stage // 50, 8)
    if stage >= BOSS_IMMUNITY_FROM and last_of_region:
        row["BossImmune"] = (STUN, ALL_SLOWS, POISON)[visit % 3]
    if stage >= DRIFTERS_FROM and role == 1:
        row["Etc"] = max(16 - stage // 100, 9)
    return row


def curses(stage, visit):
    """The curse cards that a stage can deal: the first ones in, then a window that moves on with each visit."""
    count = 2 + (stage - CURSES_FROM) // STAGES_PER_CURSE
    if count < len(CURSES):
        return CURSES[:count]
    start = visit * CURSE_STEP % len(CURSES)
    return sorted((CURSES * 2)[start:start + CURSES_AT_ONCE], key=CURSES.index)


def tutorial(stage):
    return {"ID": stage + 1, "Type": 1, "Stage": stage, "Name": "Map_Tuto", "Prefab": "Map_Tuto",
            "Chart": f"Tuto_{stage + 1}", "Prev": stage or "", "Next": min(stage + 2, 3), "Ticket": 0, "Rank": 0,
            "StartTime": 4, "StartBuff": 2 if stage else 0, "Diff_Hp": 1, "Diff_Atk": 0.5,
            "Gold": 15, "Dia": 1, "AccountExp": 3} | field("Meadow")


def mode(map_id, map_type, name, look, chart, like_stage, source, **more):
    """A map of its own kind, as hard and as rewarding at its start as that normal stage."""
    row = {"ID": map_id, "Type": map_type, "Stage": 0, "Name": name, "Explain": f"{name}_Explain", "Prefab": name,
           "Chart": chart, "Ticket": 5, "Rank": 0, "StartTime": 5, "StartBuff": 3,
           "Diff_Hp": hit_points(like_stage), "Diff_Atk": attack(like_stage)}
    return row | field(look) | pay(like_stage) | drops(source, like_stage) | more


def endless(column):
    """A map with many stages takes its drops' grades from a column of Chart_MapBalance."""
    return {"Stage": -1, "ItemGrade": column, "PetGrade": column, "RelicsGrade": column}


def curse_dungeon(map_type, name, look, unlock, **more):
    return mode(360 + map_type, map_type, name, look, f"Map_{360 + map_type}", CURSE_DUNGEONS[map_type],
                f"Map_{map_type}", UnLock=unlock, Nerf=slashed(CURSES[:9]), NerfCnt=4,
                **endless(f"Grade_{map_type}")) | more


def reward_dungeon(map_id, map_type, name, look, chart, unlock, reward):
    """Stage s has s times the first one's hit points. What it pays is gathered on the field."""
    return mode(map_id, map_type, name, look, chart, 0, name[4:], Ticket=0, Limit=2, UnLock=unlock, Multiply_Hp=1,
                Diff_Atk=2, SotangReward=reward, **endless("Grade_Reward"))


def modes():
    crowd = {"MonCount": 150}
    return [
        mode(301, 10, "Map_Rank_4Way", "Meadow", "Rank_4Way", 4, "Rank_10", Rank=2, UnLock=5, StartBuff=4, **crowd),
        mode(302, 11, "Map_Rank_BossDeal", "Desert", "Rank_BossDeal", 6, "Rank_11", Rank=3, UnLock=9),
        mode(303, 12, "Map_Auto", "Ruin", "Map_Auto", 8, "Rank_12", Rank=5, UnLock=14, StartBuff=0, **crowd),
        mode(304, 13, "Map_TopToBottom", "Autumn", "Map_304", 12, "Rank_13", Rank=6, UnLock=20, StartBuff=4, **crowd),
        mode(305, 14, "Map_Medusa", "Ruin", "Map_305", 18, "Rank_14", Rank=8, UnLock=27, StartBuff=4, **crowd),
        # Three crystals stand in the ice field, and one hero cannot keep them all: its monsters are as frail
        # as a much earlier stage's, though it pays as its own stage does.
        mode(306, 15, "Map_Ice", "Ice", "Map_306", 22, "Rank_15", Rank=9, UnLock=35, StartBuff=5,
             Diff_Hp=hit_points(6), **crowd),
        curse_dungeon(41, "Map_Heretic_1", "Ruin", 11),
        curse_dungeon(42, "Map_Heretic_2", "Swamp", 17, StartBuff=4),
        curse_dungeon(43, "Map_Heretic_3", "Volcano", 24, StartBuff=4),
        curse_dungeon(44, "Map_Goblin", "Autumn", 32, NerfCnt=0),
        reward_dungeon(501, 51, "Map_Gold_1", "Cave", "Map_501", 7, GOLD),
        reward_dungeon(502, 52, "Map_Exp_1", "Meadow", "Map_502", 12, EXP),
        reward_dungeon(503, 53, "Map_Gold_2", "Cave", "Map_501", 40, GOLD),
        # The co-op field plays the four-way waves, so its heroes begin with as many picks: with none, monsters
        # reached its crystal before the first level-up brought a card.
        mode(601, 61, "Map_Multi_1", "Meadow", "Rank_4Way", 4, "Multi_1", Rank=4, UnLock=10, Ticket=0, StartBuff=4,
             **crowd),
        mode(701, 71, "Map_Guild_1", "Cave", "Map_Guild_1", 30, "Guild_1", Ticket=0, Limit=2, UnLock=50, StartBuff=4,
             **crowd),
        mode(702, 72, "Map_Guild_2", "Swamp", slashed(f"Map_Guild_2_{week}" for week in range(1, 5)), 0, "Guild_1",
             Ticket=0, Limit=2, UnLock=50, **crowd),
        mode(801, 81, "Map_Daily", "Autumn", slashed(f"Map_Daily_{day}" for day in range(1, 6)), 0, "Map_2",
             Prefab=slashed(f"Map_Daily_{look}" for look in ("Autumn", "Desert", "Swamp", "Volcano")),
             Rank=10, Ticket=0, Limit=2, UnLock=30, StartBuff=4, **crowd | pay(20)),
    ]


def balance(stage):
    row = {"ID": stage, "Grade_Reward": grade_weights(2 * stage)}
    for map_type, first in CURSE_DUNGEONS.items():
        goblins = map_type == 44
        if stage >= (10 if goblins else 20):
            continue
        like_stage = first + CURSE_STAGE_STEP * stage * (2 if goblins else 1)
        paid = pay(like_stage)
        row |= {f"Hp_{map_type}": hit_points(like_stage), f"Atk_{map_type}": attack(like_stage),
                f"Gold_{map_type}": paid["Gold"], f"Dia_{map_type}": paid["Dia"],
                f"AccountExp_{map_type}": round(paid["AccountExp"]), f"Grade_{map_type}": grade_weights(like_stage),
                f"Reward_{map_type}": slashed((DIA, 50 + 10 * stage))}
        if goblins:
            # Seconds between bomb carriers, and waves between curse cards.
            row |= {"Etc_4_1": 14 - stage, "Etc_4_2": 5 - stage // 4}
    return row


def main():
    # A leaderboard is named after the first map that feeds it, so the normal stages come first.
    write_chart("Chart_MapManager", COLUMNS,
                [normal_stage(stage) for stage in range(STAGES)] + [tutorial(stage) for stage in range(3)] + modes())
    columns = ["ID"] + [f"{what}_{map_type}" for map_type in CURSE_DUNGEONS
                        for what in ("Hp", "Atk", "Gold", "Dia", "AccountExp", "Grade", "Reward")]
    write_chart("Chart_MapBalance", columns + ["Etc_4_1", "Etc_4_2", "Grade_Reward"],
                [balance(stage) for stage in range(ENDLESS_STAGES)])


main()
