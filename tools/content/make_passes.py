"""Writes Chart_Pass. Each track goes round a few rewards, which grow along the ladder, with prizes in between."""

from campaign import write_chart

NORMAL_STAGE, SEASON, LEVEL, EVENT, AD, MEDUSA, PENGUIN = 1, 2, 4, 5, 6, 7, 8
HEROES = (102, 103, 104, 106, 107, 108, 109, 110, 112, 114, 115)
SEASON_LEVELS = 30
SEASON_STEP = 50
EXTRA_BOX_ROW = 299

GOLD, DIA, TICKET, RANDOM_CUBE, HERO, SKIN, ITEM_KEY, TOWER_KEY, PET_KEY = 1, 2, 3, 10, 40, 45, 111, 121, 131
# The rewards a track goes round, each with its count on the first rung.
FREE = ((GOLD, 500), (TOWER_KEY, 1), (DIA, 30), (ITEM_KEY, 1), (TICKET, 10))
PAID = ((DIA, 100), (ITEM_KEY, 3), (GOLD, 2000), (TOWER_KEY, 3), (PET_KEY, 2))
DARK = ((TOWER_KEY, 5), (DIA, 200), (PET_KEY, 4), (RANDOM_CUBE, 5), (ITEM_KEY, 5))
GROWTH_PER_RUNG = 0.05

RARE_TOWERS, LEGEND_TOWER, ELITE_PET, ELITE_RELIC = "13/3/1", "13/1/2", "14/1/3", "16/1/3"
ELITE_ITEM, MYSTERY_ITEM, EPIC_ITEM = "11/1/3", "11/1/4", "11/1/5"
NORMAL_HERO, RARE_HERO, LEGEND_HERO = "12/1/0", "12/1/1", "12/1/2"
AMBER_WOODS, DUNE_OASIS = "70/1/302/2", "70/1/303/3"


def skin_of(hero):
    return f"{SKIN}/1/{hero * 100 + 1}"


def track(cycle, prizes):
    """The reward of a rung, counted from 1: its prize, or else the next of the cycle."""
    def reward(rung):
        kind, count = cycle[(rung - 1) % len(cycle)]
        return prizes.get(rung, f"{kind}/{round(count * (1 + GROWTH_PER_RUNG * (rung - 1)))}")
    return reward


def ladder(first_id, kind, scores, tracks, labelled_by_score=False):
    scores = list(scores)
    labels = scores if labelled_by_score else range(1, len(scores) + 1)
    for rung, (score, label) in enumerate(zip(scores, labels), 1):
        rewards = dict(zip(("Reward", "BP_Reward", "DP_Reward"), (reward(rung) for reward in tracks)))
        yield {"ID": first_id + rung - 1, "Type": kind, "PassLv": label, "Max": labels[-1], "Score": score, **rewards}


def season():
    """The only pass whose Dark track is on sale."""
    yield from ladder(201, SEASON, range(0, SEASON_LEVELS * SEASON_STEP, SEASON_STEP), (
        track(FREE, {1: RARE_TOWERS, 10: ELITE_ITEM, 20: NORMAL_HERO, 30: LEGEND_TOWER}),
        track(PAID, {1: ELITE_ITEM, 10: LEGEND_TOWER, 20: RARE_HERO, 30: skin_of(111)}),
        track(DARK, {1: MYSTERY_ITEM, 10: ELITE_PET, 20: EPIC_ITEM, 30: skin_of(124)})))
    yield {"ID": EXTRA_BOX_ROW, "Type": 0, "Score": SEASON_LEVELS * SEASON_STEP, "Reward": f"{TOWER_KEY}/1",
           "BP_Reward": f"{TOWER_KEY}/3", "DP_Reward": f"{TOWER_KEY}/6"}


def rows():
    yield from season()
    stages = [*range(2, 21, 2), *range(25, 101, 5), *range(125, 701, 25)]
    yield from ladder(1001, NORMAL_STAGE, stages, (
        track(FREE, {5: RARE_TOWERS, 10: AMBER_WOODS, 20: LEGEND_TOWER, 30: RARE_HERO, 40: EPIC_ITEM, 50: LEGEND_HERO}),
        track(PAID, {1: ELITE_ITEM, 10: LEGEND_TOWER, 20: MYSTERY_ITEM, 30: LEGEND_HERO, 40: EPIC_ITEM})), True)
    # The account skips level 200, and passes that rung on reaching 201.
    levels = [*range(5, 101, 5), *range(110, 251, 10)]
    yield from ladder(2001, LEVEL, levels, (
        track(FREE, {4: NORMAL_HERO, 10: DUNE_OASIS, 20: ELITE_PET, 35: LEGEND_HERO}),
        track(PAID, {1: RARE_HERO, 10: LEGEND_TOWER, 20: LEGEND_HERO, 35: EPIC_ITEM})), True)
    yield from ladder(3001, EVENT, range(5, 101, 5), (
        track(FREE, {10: ELITE_ITEM, 20: LEGEND_TOWER}), track(PAID, {10: LEGEND_TOWER, 20: LEGEND_HERO})))
    yield from ladder(4001, AD, [1, 3, *range(5, 66, 5)], (
        track(FREE, {3: RARE_TOWERS, 7: ELITE_ITEM, 11: NORMAL_HERO, 15: LEGEND_TOWER}), track(PAID, {})))
    # These two start again once everything is claimed, so they must have no track that cannot be bought.
    for first_id, kind, prize in ((5001, MEDUSA, ELITE_RELIC), (6001, PENGUIN, ELITE_PET)):
        yield from ladder(first_id, kind, range(5, 51, 5), (track(FREE, {10: prize}), track(PAID, {10: MYSTERY_ITEM})))
    for hero in HEROES:
        piece = f"{HERO}/1/{hero}"
        yield from ladder(hero * 100 + 1, hero, [1, *range(3, 43, 3)], (
            track(FREE, {5: piece, 10: piece, 15: piece}),
            track(PAID, {1: skin_of(hero), **{rung: f"{HERO}/2/{hero}" for rung in range(3, 16, 3)}})))


write_chart("Chart_Pass", ["ID", "Type", "PassLv", "Max", "Score", "Reward", "BP_Reward", "DP_Reward"], rows())
