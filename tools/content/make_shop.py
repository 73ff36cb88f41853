"""Writes Chart_Shop, Chart_BoxPer and Chart_ContentsReward.

The packages of heroes, towers and skins follow their charts, so a new Legend gets its offer by itself.
"""

import csv

from campaign import ROOT, STAGE_PACKAGES, number, write_chart

# RewardType numbers.
GOLD, DIA, TICKET, SWEEP, CUBE_RANDOM = 1, 2, 3, 4, 10
RAND_ITEM, RAND_HERO, RAND_TOWER = 11, 12, 13
ITEM, SELECT_ITEM, DUNGEON_ITEM, TOWER, HERO, SKIN = 20, 22, 26, 30, 40, 45
GUILD_COIN, MONEY, ITEM_KEY, TOWER_KEY, PET_KEY = 97, 99, 111, 121, 131
BINGO_TICKET, ROULETTE_TICKET, DICE, NUGGET = 206, 208, 209, 302
NO_ADS, ADD_SPEED, EXP_2X = 9000, 9010, 9020
# Grades of items, pets, houses and relics; then the top two of heroes and towers.
RARE, UNIQUE, ELITE, MYSTIC, EPIC = range(1, 6)
RARE_UNIT, LEGEND = 1, 2
# PackageType numbers, and the groups of the shop's package tab.
TOWER_L, TOWER_LV, GOBLIN, SKIN_PACK, HERO_L, HERO_LV, HERO_PASS = 1, 2, 3, 7, 8, 9, 10
EVENT, SEASON, HERO_SELECT, TOWER_SELECT, MAP_STAGE, MAP_RANK_1, MAP_RANK_2, MAP_RANK_3 = 16, 17, 18, 19, 24, 25, 26, 27
HERO_TAB, TOWER_TAB, MAP_TAB = 1, 2, 3

DIA_PER_DOLLAR = 200
GOLD_PER_DIA = 10
GUILD_POINTS_PER_DOLLAR = 10
OFFER_HOURS = 48
NO_LEVEL_LIMIT = 999
NEW_HERO = 124
PASS_HEROES = (102, 103, 104, 106, 107, 108, 109, 110, 112, 114, 115)
HERO_OFFER_LEVELS = (6, 12)
TOWER_OFFER_LEVELS = (10,)
# The "Purchase" value of Chart_Skin for a skin that the shop sells.
SOLD_IN_SHOP = "0"

ITEM_BOX_LEVELS, TOWER_BOX_LEVELS, PET_BOX_LEVELS = 19, 10, 10
ITEM_BOX_PRICE, TOWER_BOX_PRICE, PET_BOX_PRICE = 40, 30, 60
PRICE_STEP = 0.1  # of the first price, for each further level

REWARD_COLUMNS = [f"Reward_{n}" for n in range(1, 8)]
SHOP_COLUMNS = ("ID Name Prefab Pack_Type PackSort Pack_Limit Pack_Value Limit_Lv PriceType Price USD pID Vip AD Date "
                "Etc Etc2 Etc3 Image Edge").split() + REWARD_COLUMNS[:5]


def slashed(values):
    return "/".join(number(value) if isinstance(value, float) else str(value) for value in values)


def reward_cells(rewards):
    return dict(zip(REWARD_COLUMNS, map(slashed, rewards)))


def read_chart(name):
    """The rows of a chart, by id."""
    with open(ROOT / "data" / f"{name}.csv", encoding="utf-8") as file:
        return {int(next(iter(row.values()))): row for row in csv.DictReader(file)}


def grades(name, ids):
    """The grade of each hero or tower that can be collected."""
    return {unit: int(row["Grade"]) for unit, row in read_chart(name).items() if unit in ids}


def product(shop_id, name, rewards=(), **cells):
    return {"ID": shop_id, "Name": name} | cells | reward_cells(rewards)


def sold(shop_id, name, dollars, rewards=(), **cells):
    """Something that costs money: a cent short of `dollars`."""
    return product(shop_id, name, rewards, PriceType=MONEY, USD=f"{dollars - 0.01:.2f}", pID=f"gladeward_{shop_id}",
                   Vip=dollars * GUILD_POINTS_PER_DOLLAR, **cells)


def bundle(dollars, *goods):
    """The goods come on top of the price's worth of diamonds, with as much again in gold."""
    return [*goods, (DIA, dollars * DIA_PER_DOLLAR), (GOLD, dollars * DIA_PER_DOLLAR * GOLD_PER_DIA)]


def offer(shop_id, name, dollars, goods, **cells):
    """A package that is on sale for a while after something was achieved."""
    return sold(shop_id, name, dollars, bundle(dollars, *goods),
                **{"Pack_Limit": OFFER_HOURS, "Limit_Lv": NO_LEVEL_LIMIT} | cells)


def box(shop_id, name, price, levels):
    prices = [round(price * (1 + PRICE_STEP * level)) for level in range(levels)]
    return product(shop_id, name, PriceType=DIA, Price=slashed(prices), AD=2)


def boxes_and_currencies():
    yield box(110, "Reward_Name_Box_Item", ITEM_BOX_PRICE, ITEM_BOX_LEVELS)
    yield box(120, "Reward_Name_Box_Tower", TOWER_BOX_PRICE, TOWER_BOX_LEVELS)
    yield box(130, "Reward_Name_Box_Pet", PET_BOX_PRICE, PET_BOX_LEVELS)
    yield product(2000, "Reward_Name_Dia", [(DIA, 30)], AD=3)
    for step, dollars in enumerate((1, 5, 10, 30, 50, 100)):
        yield sold(2001 + step, "Reward_Name_Dia", dollars, [(DIA, dollars * DIA_PER_DOLLAR * (20 + step) // 20)])
    yield product(2200, "Reward_Name_Ticket", [(TICKET, 10)], AD=3)
    for step, (tickets, price) in enumerate(((15, 50), (40, 120), (100, 270))):
        yield product(2201 + step, "Reward_Name_Ticket", [(TICKET, tickets)], PriceType=DIA, Price=price)


def conveniences():
    for shop_id in (82001, 82002, 82003):
        yield sold(shop_id, "Reward_Name_NoAds", 10, [(NO_ADS, 1), (DIA, 1000)])
    yield sold(83001, "Reward_Name_AddSpeed", 5, [(ADD_SPEED, 1)])
    yield sold(83002, "Reward_Name_Exp2x", 3, [(EXP_2X, 1), (TICKET, 40)])
    for slot in range(3):
        yield sold(84001 + slot, "Pack_DailyShop", 2 + slot, [(DIA, 100 * (2 + slot))])
    for hero in PASS_HEROES:
        yield sold(84000 + hero, "Pack_HeroPass", 10, Pack_Type=HERO_PASS, Etc=hero)
    yield sold(85001, "Pack_SeasonPass", 10)
    yield sold(85002, "Pack_SeasonPassDark", 20)
    for shop_id in (85111, 85121, 85122, 85123, 85124):
        yield sold(shop_id, "Pack_Pass", 10)
    yield product(86001, "Pack_FirstBuy", [(RAND_ITEM, 1, ELITE), (RAND_HERO, 1, RARE_UNIT), (RAND_TOWER, 1, LEGEND)])
    yield sold(87001, "Pack_PetStorage", 2, Etc=50)
    yield sold(87002, "Pack_CampStorage", 2, Etc=50)


def unit_packages(heroes, towers):
    for hero, grade in heroes.items():
        card = {"Prefab": "UiShopPack_Hero", "PackSort": HERO_TAB, "Etc": hero}
        if grade == LEGEND:
            yield offer(20001 if hero == 108 else 20000 + hero, "Pack_NewLegend", 20, [(HERO, 3, hero)],
                        Pack_Type=HERO_L, **card)
        for step, level in enumerate(HERO_OFFER_LEVELS):
            yield offer(21000 + 1000 * step + hero, "Pack_LevelUp", 5 * (grade + 1),
                        [(HERO, 12 - 4 * grade, hero)], Pack_Type=HERO_LV, Etc2=level, **card)
        if hero != NEW_HERO:
            yield sold(25000 + hero, "Pack_HeroSelect", 5 * (grade + 1), [(HERO, 12 - 4 * grade, hero), (DIA, 300)],
                       Pack_Type=HERO_SELECT, Etc=hero, Date=7)
    for first in (31011, 31065):
        for step, dollars in enumerate((5, 10, 30, 50)):
            yield sold(first + step, "Pack_NewHero", dollars, bundle(dollars, (HERO, dollars // 5, NEW_HERO)),
                       Prefab="UiShopPack_Hero", Etc=NEW_HERO)
    for tower, grade in towers.items():
        card = {"Prefab": "UiShopPack_Tower", "PackSort": TOWER_TAB, "Etc": tower}
        if grade == LEGEND:
            yield offer(40000 + tower, "Pack_NewLegend", 10, [(TOWER, 5, tower)], Pack_Type=TOWER_L, **card)
        for step, level in enumerate(TOWER_OFFER_LEVELS):
            yield offer(41000 + 1000 * step + tower, "Pack_LevelUp", 3 * (grade + 1),
                        [(TOWER, 40 >> grade, tower)], Pack_Type=TOWER_LV, Etc2=level, **card)
        yield sold(45000 + tower, "Pack_TowerSelect", 3 * (grade + 1), [(TOWER, 40 >> grade, tower), (DIA, 200)],
                   Pack_Type=TOWER_SELECT, Etc=tower, Date=7)


def skin_packages():
    skins = [(skin, row) for skin, row in read_chart("Chart_Skin").items() if row["Purchase"] == SOLD_IN_SHOP]
    for step, (skin, row) in enumerate(skins):
        yield sold(50001 + step, "Reward_Name_Skin", 8, [(SKIN, 1, skin), (DIA, 800)], Pack_Type=SKIN_PACK,
                   Etc=row["HeroID"], Etc2=skin)


def map_packages():
    starter = {"Prefab": "Pack_FireBlade", "Limit_Lv": 30, "Pack_Limit": 72}
    yield offer(10001, "Pack_FireBlade", 2, [(ITEM, 1, 70120, ELITE)], **starter)
    yield offer(10002, "Pack_BlackCat", 5, [(ITEM, 1, 7610, ELITE), (PET_KEY, 5)], **starter)
    card = {"Prefab": "UiShopPack_Map", "PackSort": MAP_TAB, "Image": "Reward_Box_Item"}
    for stage, shop_id in STAGE_PACKAGES.items():
        if shop_id > 60000:
            grade = min(ELITE + stage // 150, EPIC)
            yield offer(shop_id, "Pack_Stage", 10, [(SELECT_ITEM, 1, grade), (ITEM_KEY, 10)], Pack_Type=MAP_STAGE,
                        Etc=stage + 1, **card)
    records = {MAP_RANK_1: (300, 600, 900), MAP_RANK_2: (100_000, 1_000_000, 10_000_000), MAP_RANK_3: (300, 600, 900)}
    for kind, thresholds in records.items():
        for step, record in enumerate(thresholds):
            yield offer(62000 + 10 * kind + step, "Pack_Record", 10, [(SELECT_ITEM, 1, ELITE + step), (TOWER_KEY, 10)],
                        Pack_Type=kind, Etc=record, **card)


def goblin_packages():
    """By day, week and month: one pack for a video, then three for sale. Their names are only numerals."""
    for period, (days, size) in enumerate(((1, 1), (7, 3), (30, 10))):
        first = 70000 + 100 * period
        card = {"Prefab": "Pack_Goblin", "Pack_Type": GOBLIN, "Etc": period}
        yield product(first, "", [(DIA, 20 * size), (GOLD, 300 * size)], AD=1, Etc2=17 + period, Etc3=1,
                      Image="Reward_Dia", **card)
        for step, (numeral, key, image) in enumerate((("I", ITEM_KEY, "Reward_Box_Item"),
                                                      ("II", TOWER_KEY, "Reward_Box_Tower"),
                                                      ("III", PET_KEY, "Reward_Box_Pet")), 1):
            yield sold(first + step, numeral, 2 * size, [(key, 8 * size), (DIA, 200 * size)], Date=days, Etc3=3,
                       Image=image, **card)


def event_packages():
    """Pack_Value picks the card's value mark, and Etc is how often it can be bought."""
    yield product(96010, "Pack_Event", [(DIA, 30), (TICKET, 5)], AD=1, Etc=1)
    yield product(97000, "Pack_Season", [(NUGGET, 20), (DIA, 20)], AD=1, Etc=1)
    for step, (dollars, limit, mark) in enumerate(((1, 1, 6), (5, 3, 5), (10, 3, 4), (30, 5, 4))):
        tickets = [(kind, 2 * dollars) for kind in (BINGO_TICKET, ROULETTE_TICKET, DICE)]
        yield sold(96001 + step, "Pack_Event", dollars, [*tickets, (DIA, 100 * dollars)], Pack_Type=EVENT, Etc=limit,
                   Pack_Value=mark)
        yield sold(97001 + step, "Pack_Season", dollars, bundle(dollars, (NUGGET, 100 * dollars)), Pack_Type=SEASON,
                   Etc=limit, Pack_Value=mark)


def odds(level, levels, first_ratio, last_ratio, first_grades):
    """Percentages by grade. Each grade is a fixed share of the one below; the share grows with the box's level,
    and higher grades join in until the last level has all eight."""
    progress = level / (levels - 1)
    ratio = first_ratio + (last_ratio - first_ratio) * progress
    weights = [ratio ** grade for grade in range(first_grades + int((8 - first_grades) * progress))]
    # The top two stay rare even when the lower grades have evened out.
    weights = [weight / 4 ** max(0, grade - EPIC) for grade, weight in enumerate(weights)]
    return slashed(100 * weight / sum(weights) for weight in weights)


def box_odds(shop_id, levels, cell):
    thresholds = [5 * level * (level + 1) for level in range(1, levels + 1)]
    return ({"ID": shop_id, "MaxLv": levels, "Exp": slashed(thresholds)} |
            {f"Lv_{level + 1}": cell(level) for level in range(levels)})


def box_tables():
    for item_box in (110, 111):
        yield box_odds(item_box, ITEM_BOX_LEVELS, lambda level: odds(level, ITEM_BOX_LEVELS, 0.3, 0.8, 4))
    yield box_odds(120, TOWER_BOX_LEVELS,
                   lambda level: f"{slashed((74 - 2 * level, 18 + level, 2 + level / 2))}H{number(6 + level / 2)}")
    for half_of_pet_box in (130, 131):
        yield box_odds(half_of_pet_box, PET_BOX_LEVELS, lambda level: odds(level, PET_BOX_LEVELS, 0.28, 0.55, 4))


def fixed_rewards():
    calendars_and_tracks = {
        100: [(GOLD, 500), (DIA, 50), (ITEM_KEY, 2), (TICKET, 20), (TOWER_KEY, 3), (DIA, 100), (RAND_ITEM, 1, ELITE)],
        101: [(DIA, 30), (GOLD, 1000), (SWEEP, 3), (PET_KEY, 2), (DIA, 120), (CUBE_RANDOM, 2), (RAND_HERO, 1, RARE_UNIT)],
        201: [(GUILD_COIN, 50), (DIA, 50), (GUILD_COIN, 100), (ITEM_KEY, 3), (GUILD_COIN, 200)],
        202: [(GUILD_COIN, 50), (GOLD, 3000), (GUILD_COIN, 100), (TOWER_KEY, 3), (DIA, 200)],
        901: [(DIA, 100), (TOWER_KEY, 5), (DIA, 200), (RAND_ITEM, 1, ELITE), (HERO, 1, NEW_HERO)],
    }
    return [{"ID": row_id} | reward_cells(rewards) for row_id, rewards in calendars_and_tracks.items()]


def rank_rewards():
    """Brackets of placings for each leaderboard. A ranked dungeon's chest holds that dungeon's own items."""
    chests = {2: 301, 3: 302, 5: 303, 6: 304, 8: 305, 9: 306}
    brackets = ((1, 1, 1000, EPIC), (2, 3, 700, MYSTIC), (4, 10, 500, MYSTIC), (11, 30, 300, ELITE),
                (31, 100, 200, ELITE), (101, 300, 120, UNIQUE), (301, 999_999, 60, RARE))
    for rank_type in (2, 3, 4, 5, 6, 8, 9, 10):
        for step, (best, worst, diamonds, grade) in enumerate(brackets):
            chest = (DUNGEON_ITEM, 1, grade, chests[rank_type]) if rank_type in chests else (RAND_ITEM, 1, grade)
            yield ({"ID": 1000 + 100 * rank_type + step, "Etc1": rank_type, "Min": best, "Max": worst} |
                   reward_cells([(DIA, diamonds), (GOLD, diamonds * GOLD_PER_DIA), chest]))


def main():
    heroes, towers = grades("Chart_Hero", range(101, 125)), grades("Chart_Tower", range(601, 639))
    rows = [*boxes_and_currencies(), *conveniences(), *unit_packages(heroes, towers), *skin_packages(),
            *map_packages(), *goblin_packages(), *event_packages()]
    write_chart("Chart_Shop", SHOP_COLUMNS, sorted(rows, key=lambda row: row["ID"]))
    levels = [f"Lv_{level + 1}" for level in range(ITEM_BOX_LEVELS)]
    write_chart("Chart_BoxPer", ["ID", "MaxLv", "Exp", *levels], box_tables())
    # An empty Etc1 reads as 0, which is a leaderboard's number too.
    write_chart("Chart_ContentsReward", ["ID", "Etc1", "Min", "Max", *REWARD_COLUMNS],
                [*({"Etc1": -1} | row for row in fixed_rewards()), *rank_rewards()])


if __name__ == "__main__":
    main()
