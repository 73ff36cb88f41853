"""Writes every wave table.

A table gives each wave a budget of hit points a second, and spends it on the monsters of the wave's theme: many
frail ones, a few tough ones, runners or flyers. The map's own factor (make_maps.py) multiplies all of it.
"""

import random

from campaign import *

# Hit points that arrive each second in the first wave, and how that grows from one wave to the next.
FIRST_WAVE_HP = 14
WAVE_GROWTH = 1.2
# A boss is worth this many seconds of its wave; the last wave's boss this many, and each one beside it
# adds a few more.
BOSS_SECONDS = 6
FINAL_SECONDS, ESCORT_SECONDS = 5, 2.5
# Elder Rot's aura slows every tower that it passes, so it carries only this share of a boss's hit points: as the
# lone boss at the end of the fifth stage, it otherwise stopped about half of all new players there.
BOSS_SHARE = {ELDER_ROT: 0.65}
ATTACK, ATTACK_GROWTH, BOSS_ATTACK = 6, 1.06, 3
# Factors on each monster's own speed.
FIRST_SPEED, LAST_SPEED, BOSS_SPEED = 0.75, 0.95, 0.6
WAVE_SECONDS, BOSS_WAVE_SECONDS, FINAL_WAVE_SECONDS = 20, 15, 60
# A survival map's monsters walk a short way to the crystal, from several sides, and arrive every second from the
# start, while the hero still has only its first cards: its first wave carries this share of a stage's, and the
# waves grow faster to make up for it. The map's own rise by the minute ends the battle all the same.
SURVIVAL_FIRST_SHARE, SURVIVAL_GROWTH = 0.35, 1.18
# The share of a wave's budget that each role really gets: runners and flyers spend less time under fire.
WORTH = {"a": 1, "b": 1, "c": 1, "fast": 0.7, "tough": 1.25, "flyer": 0.5}

# What comes each second in waves 1 to 15 of a stage; None is a boss. One line for each table of a region.
THEMES = (
    ("a", "b", "a a", None, "c", "a b", "fast fast", None, "tough", "b c flyer", "a a b", None, "fast a c",
     "tough b", "a b c flyer"),
    ("b", "c", "fast", "b c", None, "tough", "a flyer", "a a c", "fast fast", None, "tough tough", "flyer b b",
     "a b c", "fast fast tough", "c c c flyer"),
    ("c", "a", "a c", None, "a flyer", "fast b", "b b b", None, "flyer flyer", "tough a", "fast fast fast", None,
     "a a c c", "tough flyer", "a b fast tough"),
    ("a", "tough", "b b", "fast c", "flyer c", None, "a a a", "tough tough", "fast flyer", "b b c", None,
     "a b c c", "fast fast flyer", None, "tough tough b flyer"),
)
# From which wave on each of those tables brings tougher cousins, which have immunities: first in place of the
# wave's leading monster, and in the two hardest tables also in place of its flyers.
COUSINS_FROM = (99, 14, 11, 7)
FLYING_COUSINS_FROM = (99, 99, 14, 13)

SHUFFLED_FROM_REGION = 2

NORMAL, BOSS, FINAL_BOSS = 1, 2, 3
MAX_ENTRIES = 4


class Table:
    def __init__(self, first_hp=FIRST_WAVE_HP, growth=WAVE_GROWTH, speed=1.0):
        self.first_hp, self.growth, self.speed = first_hp, growth, speed
        self.rows, self.time = [], 0

    def budget(self):
        return self.first_hp * self.growth ** len(self.rows)

    def add(self, kind, seconds, speed, entries, attack_factor=1):
        """`entries` are (monster, count, hit points)."""
        attack = round(ATTACK * attack_factor * ATTACK_GROWTH ** len(self.rows))
        row = {"ID": len(self.rows), "Wave": len(self.rows) + 1, "Kind": kind, "Time": self.time,
               "Duration": seconds, "MoveSpeed": speed * self.speed}
        for i, (monster, count, hp) in enumerate(entries, 1):
            row |= {f"Mon_{i}": monster, f"Count_{i}": count, f"Hp_{i}": max(1, round(hp)), f"Atk_{i}": attack}
        self.rows.append(row)
        self.time += seconds

    def wave(self, region, theme, cousins=False, seconds=WAVE_SECONDS, flying_cousins=False):
        cast = dict(zip("abc", region.common), fast=region.fast, tough=region.tough, flyer=region.flyer)
        roles = theme.split()
        entries = [[cast[role], roles.count(role), self.budget() * WORTH[role] / len(roles)]
                   for role in dict.fromkeys(roles)]
        if cousins:
            entries[0][0] += COUSIN
        if flying_cousins:
            for entry in entries[1:]:
                if entry[0] == region.flyer:
                    entry[0] += COUSIN
        progress = min(len(self.rows) / (STAGE_WAVES - 1), 1)
        self.add(NORMAL, seconds, FIRST_SPEED + (LAST_SPEED - FIRST_SPEED) * progress, entries)

    def boss(self, *bosses, kind=BOSS, seconds=BOSS_WAVE_SECONDS, worth=BOSS_SECONDS):
        hp = self.budget() * worth / len(bosses)
        entries = [(boss, 1, hp * BOSS_SHARE.get(boss, 1)) for boss in bosses]
        self.add(kind, seconds, BOSS_SPEED, entries, BOSS_ATTACK)

    def finale(self, *bosses, seconds=FINAL_WAVE_SECONDS):
        worth = FINAL_SECONDS + ESCORT_SECONDS * (len(bosses) - 1)
        self.boss(*bosses, kind=FINAL_BOSS, seconds=seconds, worth=worth)
        return self

    def play(self, region, themes, bosses, cousins_from=99, seconds=WAVE_SECONDS, flying_cousins_from=99):
        bosses = iter(bosses)
        for theme in themes:
            if theme is None:
                self.boss(next(bosses))
            else:
                wave = len(self.rows) + 1
                self.wave(region, theme, wave >= cousins_from, seconds, wave >= flying_cousins_from)
        return self

    def write(self, *names):
        columns = ["ID", "Wave", "Kind", "Time", "Duration", "MoveSpeed"]
        columns += [f"{part}_{i}" for i in range(1, MAX_ENTRIES + 1) for part in ("Mon", "Count", "Hp", "Atk")]
        for name in names:
            write_chart(name, columns, self.rows)


def themes(region, variant):
    """From the third region on, each region plays the ordinary waves between the first and the last in an order of its
    own, so that no two regions' stages run alike. The bosses keep their places."""
    themes = list(THEMES[variant])
    if REGIONS.index(region) < SHUFFLED_FROM_REGION:
        return themes
    places = [place for place, theme in enumerate(themes) if theme][1:-1]
    order = places[:]
    random.Random(f"{region.look} {variant}").shuffle(order)
    for place, theme in zip(places, [themes[place] for place in order]):
        themes[place] = theme
    return themes


def stage(region, variant, **options):
    """Sixteen waves. Each variant ends on another of the region's bosses, the harder two on a pair."""
    bosses = region.bosses[variant:] + region.bosses[:variant]
    table = Table(**options).play(region, themes(region, variant), bosses[1:], COUSINS_FROM[variant],
                                  flying_cousins_from=FLYING_COUSINS_FROM[variant])
    return table.finale(*bosses[:1 if variant < 2 else 2])


def survival(region, variant, bosses=None, **options):
    """Twelve minutes of waves; the last lasts for ever. The map itself raises their strength by the minute."""
    table = Table(**{"first_hp": FIRST_WAVE_HP * SURVIVAL_FIRST_SHARE, "growth": SURVIVAL_GROWTH} | options)
    for minute in range(4):
        themes = [theme for theme in THEMES[(variant + minute) % len(THEMES)] if theme][3 * minute:3 * minute + 3]
        table.play(region, themes, (), cousins_from=10, seconds=50)
        table.boss((bosses or region.bosses)[minute], seconds=30, worth=2 * BOSS_SECONDS)
    table.wave(region, "a b fast flyer", cousins=True, seconds=60, flying_cousins=True)
    return table


def main():
    meadow = REGION["Meadow"]
    Table(6, 1.2, 0.8).play(meadow, ("a", "a", "b"), (), seconds=18).finale(SLIME_KING).write("Tuto_1")
    Table(7, 1.2, 0.85).play(meadow, ("a", "b", "c", "a b", "fast"), ()).finale(QUILLBACK).write("Tuto_2")
    Table(8, 1.2, 0.9).play(meadow, ("b", "c", "a a", None, "a flyer", "tough", "b c"),
                            [SLIME_KING]).finale(MOREL).write("Tuto_3")

    Table(11, 1.2, 0.9).play(meadow, THEMES[0][:11], [SLIME_KING, QUILLBACK]).finale(BOOMTUSK).write(FIRST_TABLE)
    twins = {"Normal_2": ["Normal_3"], "Normal_4": ["Normal_5"]}
    for region in REGIONS:
        for variant, name in enumerate(region.tables):
            stage(region, variant).write(name, *twins.get(name, []))
    gauntlet = Table().play(REGION["Ruin"], THEMES[2], (YETI, KRAKEN, PHARAOH), cousins_from=1, flying_cousins_from=1)
    gauntlet.finale(ASHWING, BONECALLER, ELDER_ROT).write(GAUNTLET_TABLE)

    # Where monsters come from all sides they walk half as far, so they walk slower.
    all_sides = 0.6
    stage(REGION["Ruin"], 0).write("Map_401")
    stage(REGION["Swamp"], 1, speed=all_sides).write("Map_402")
    stage(REGION["Volcano"], 0, speed=all_sides).write("Map_403")
    stage(REGION["Autumn"], 1).write("Map_404")
    for name, look in (("Map_501", "Cave"), ("Map_502", "Meadow")):
        region = REGION[look]
        Table().play(region, THEMES[0][:11], region.bosses[2:]).finale(region.bosses[0]).write(name)

    # The colossus never dies, so it creeps: the race is over before it arrives.
    race = Table().play(REGION["Desert"], THEMES[0][:7], [PHARAOH])
    race.add(FINAL_BOSS, 180, 0.1, [(COLOSSUS, 1, 1000000)], BOSS_ATTACK)
    race.write("Rank_BossDeal")

    survival(meadow, 0, speed=all_sides).write("Rank_4Way")
    # Auto-chess pays by the wave, so its waves are short. Its few towers hit eleven times as hard.
    chess = Table(30, 1.08)
    for variant in range(2):
        chess.play(REGION["Ruin"], THEMES[variant], REGION["Ruin"].bosses[variant:], cousins_from=20)
    chess.write("Map_Auto")
    # Straight down a wide field, with nothing to turn them: a line of towers has a moment for each.
    survival(REGION["Autumn"], 1, speed=0.65).write("Map_304")
    survival(REGION["Ruin"], 2, speed=all_sides).write("Map_305")
    # Three crystals, each nearer to the edges than the one crystal of the other square fields.
    survival(REGION["Ice"], 0, speed=0.3).write("Map_306")
    survival(REGION["Cave"], 3, speed=0.5).write("Map_Guild_1")
    # Each week one boss, with its own ability, comes at every boss wave.
    for week, (look, boss) in enumerate(zip(("Swamp", "Desert", "Ice", "Volcano"), GUILD_WEEK_BOSSES)):
        survival(REGION[look], week, [boss] * 4, speed=0.8).write(f"Map_Guild_2_{week + 1}")
    daily_first_hp = 0.65 * FIRST_WAVE_HP * SURVIVAL_FIRST_SHARE
    for day, (look, boss) in enumerate(zip(("Meadow", "Desert", "Swamp", "Cave", "Ice"), DAILY_BOSSES)):
        survival(REGION[look], day, [boss] * 4, first_hp=daily_first_hp, speed=0.7).write(f"Map_Daily_{day + 1}")


main()
