"""Writes what the eight grades mean for pets, houses and relics."""

from campaign import write_chart

GRADES = range(8)
# How strong each grade is, and how dear, against Normal.
POWER = (1, 1.5, 2.2, 3, 4, 5.2, 6.6, 8.4)
PRICE = (1, 2, 4, 8, 15, 28, 50, 90)

# What each level of a Normal one gives, by StatType.
PET_STATS = {1: 0.5, 2: 0.2, 8: 0.8, 10: 1, 11: 0.3}
HOUSE_STATS = {1: 0.4, 8: 0.6, 9: 2, 10: 0.8, 16: 1, 23: 0.1, 24: 0.05, 86: 0.8}
# A relic's abilities: StatType -> (weight, value per level). Stat 5 strengthens one tower only.
RELIC_STATS = {1: (14, 1), 2: (6, 0.3), 3: (4, 0.8), 5: (14, 3), 8: (14, 1.5), 10: (14, 2), 11: (8, 0.5),
               13: (7, 0.3), 16: (7, 2), 85: (6, 0.2), 86: (6, 1.5)}


def scaled(value, grade):
    return f"{round(value * POWER[grade], 2):g}"


def prices(grade, upgrade, sell):
    return {"ID": grade, "Upgrade_Gold": upgrade * PRICE[grade], "Sell_Gold": sell * PRICE[grade]}


def cube_pieces(grade):
    """What selling one leaves, in hundredths of a choice cube and of a random cube."""
    return {"Piece_9": PRICE[grade] // 2, "Piece_10": 2 * PRICE[grade]}


def basic_stats(stats, grade):
    return {f"Stat_{stat}": scaled(value, grade) for stat, value in stats.items()}


def pet(grade):
    return {**prices(grade, 40, 30), "Upgrade_Max": (3, 5, 6, 9, 10, 12, 14, 15)[grade],
            "AdditionalCnt": (0, 1, 1, 2, 3, 4, 5, 6)[grade], **cube_pieces(grade), **basic_stats(PET_STATS, grade)}


def house(grade):
    return {**prices(grade, 30, 25), "Upgrade_Max": 3 + grade, "AdditionalCnt": (0, 1, 1, 2, 2, 3, 4, 5)[grade],
            **basic_stats(HOUSE_STATS, grade)}


def relic(grade):
    return {**prices(grade, 50, 40), "Upgrade_Max": 3 + 2 * grade, **cube_pieces(grade),
            "AbilityStat": "/".join(str(stat) for stat in RELIC_STATS),
            "AbilityPer": "/".join(str(weight) for weight, _ in RELIC_STATS.values()),
            "AbilityValue": "/".join(scaled(value, grade) for _, value in RELIC_STATS.values())}


for name, row in (("Chart_PetGrade", pet), ("Chart_HousingGrade", house), ("Chart_RelicsGrade", relic)):
    write_chart(name, list(row(0)), map(row, GRADES))
