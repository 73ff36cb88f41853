"""Writes Chart_Lv: what each level of the account, a battle, a hero, a tower and a guild takes."""

from campaign import write_chart

LEVELS = 250
HERO_LEVELS = 20
TOWER_LEVELS = 25
GUILD_LEVELS = 20
UNREACHABLE = 2_000_000_000
# Pieces to leave a level, by tower grade: factor * level ** power, and one more.
TOWER_PIECES = ((1.0, 1.35), (0.5, 1.2), (0.25, 1.1))
# The guild level that opens each shop slot; 0 ends the list.
GUILD_SHOP_SLOTS = (1, 1, 1, 2, 4, 6, 9, 12, 16, 0)


def account_exp(level):
    """Experience to pass the level. A first stage pays about 50, the fortieth about 270."""
    return round(50 + 6 * level + 0.03 * level**2 + 0.0008 * level**3)


def battle_exp(level):
    """An ordinary monster gives 1, so a normal stage is worth about twenty levels."""
    return round(2 + 3 * level + 0.02 * level**2)


def auto_chess_exp(level):
    return 3 * battle_exp(level)


def guild_points(level):
    """The total at which the guild leaves the level."""
    return UNREACHABLE if level == GUILD_LEVELS else 100 * round(3 * level**2.2)


def rows():
    total = 0
    for level in range(1, LEVELS + 1):
        total += account_exp(level)
        row = {"ID": level, "OutGame_Exp": total, "InGame_Exp": battle_exp(level),
               "InGame_Exp2": auto_chess_exp(level)}
        if level <= HERO_LEVELS:
            row["Hero_Piece"] = (level + 1) // 2
        if level <= TOWER_LEVELS:
            for grade, (factor, power) in enumerate(TOWER_PIECES):
                row[f"Tower_Piece_{grade}"] = 1 + int(factor * level**power)
        if level <= GUILD_LEVELS:
            row.update(Guild_Exp=guild_points(level), Guild_Member=14 + level)
        if level <= len(GUILD_SHOP_SLOTS):
            row["Guild_Shop"] = GUILD_SHOP_SLOTS[level - 1]
        yield row


write_chart("Chart_Lv", ["ID", "OutGame_Exp", "InGame_Exp", "InGame_Exp2", "Hero_Piece", "Tower_Piece_0",
                         "Tower_Piece_1", "Tower_Piece_2", "Guild_Exp", "Guild_Member", "Guild_Shop"], rows())
