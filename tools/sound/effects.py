"""Every sound effect, by the name that the game plays it by."""
from synth import (after, bell, boom, brass, chord, flute, flutter, in_turn, marimba, metal, mix, noise, pluck, reed,
                   run, thump, tone, whoosh)

BUZZY = (1, 0.5, 0.33, 0.25, 0.2)


def zap(pitch, seconds):
    return mix(flutter(tone(pitch, seconds, pitch / 3, BUZZY, vibrato=0.25, wobble=47), 70), 0.5 * noise(seconds, 1800, 5000))


def bubble(pitch):
    return tone(pitch, 0.09, pitch * 2.2, decay=2.5)


def coins(notes):
    return run(metal, notes, 0.055, 0.22)


def crack(pitch):
    return mix(marimba(pitch, 0.12), noise(0.07, pitch * 2, pitch * 9))


INTERFACE = {
    "Okay": mix(tone(520, 0.07, 880), 0.4 * after(0.03, marimba("C6", 0.1))),
    "No": run(marimba, "G4 D4", 0.06, 0.14),
    "Win": mix(run(brass, "G4 C5 E5 G5", 0.12, 0.16), after(0.54, brass("E5", 0.14)), after(0.7, chord(brass, "C4 E5 G5 C6", 1.0)),
               0.4 * after(0.7, run(bell, "C6 E6 G6 C7", 0.09, 0.9))),
    "Defeat": mix(run(reed, "G4 F#4 F4", 0.3, 0.3), after(0.9, tone("E4", 0.9, "Eb4", (1, 0, 0.35), 2, vibrato=0.02)),
                  0.7 * after(0.9, pluck("C3", 0.9))),
    "UpgradeSuccess": mix(run(bell, "E5 G#5 B5 E6", 0.07, 0.6), 0.3 * whoosh(0.4, 1500, 5000)),
    "UpgradeFail": mix(run(reed, "Eb4 C4", 0.16, 0.22), after(0.16, thump(140))),
    "SelectSkill": mix(run(bell, "A5 E6", 0.07, 0.45), 0.6 * pluck("A4")),
    "SelectSkillBox": mix(crack(330), after(0.06, run(bell, "D5 A5 D6", 0.06, 0.45))),
    "Ability": mix(tone("D5", 0.35, "D6", (1, 0.3), 2, 0.03, 0.01, 14), 0.5 * after(0.18, bell("A6", 0.4))),
    "Ability_Learn": mix(run(pluck, "C5 F5 A5 C6", 0.06, 0.5), 0.6 * after(0.24, bell("F6", 0.7))),
    "Popup_AcquiredItem": mix(bubble(500), 0.8 * after(0.04, bell("G6", 0.3))),
    "Popup_BuffSelect": mix(run(marimba, "C5 D5 E5 G5 A5 C6", 0.045, 0.3), 0.7 * after(0.27, chord(bell, "E6 G6", 0.7))),
    "Popup_Ef_BoxOpen": mix(in_turn(0.11, [crack(200), crack(230), crack(270)]), after(0.3, whoosh(0.4, 600, 4000)),
                            after(0.5, chord(bell, "G5 B5 D6 G6", 1.0))),
    "ThrowCard": in_turn(0.05, [whoosh(0.1, 2500, 4500), whoosh(0.1, 3000, 5200)]),
}

BATTLE = {
    "Build": mix(thump(190, 0.16), in_turn(0.09, [crack(300), crack(400)])),
    "TowerUpgrade": mix(crack(350), after(0.04, run(marimba, "G5 B5 D6 G6", 0.05, 0.3))),
    "MonsterDead": mix(tone(620, 0.13, 190, (1, 0.25)), 0.4 * noise(0.12, 500, 2000)),
    "Hit": mix(thump(260, 0.12), 0.7 * noise(0.07, 400, 2200)),
    "Exp": tone("E6", 0.1, "A6", decay=3),
    "Coin": run(bell, "B5 E6", 0.06, 0.25),
    "GoldBox": mix(crack(240), 0.7 * after(0.05, coins("E6 G6 D6 A6 E6"))),
    "TreasureBox": mix(crack(210), after(0.08, run(bell, "F5 A5 C6 E6 G6", 0.06, 0.6))),
    "BreakObsturction": mix(boom(130, 0.35), 0.6 * in_turn(0.06, [crack(pitch) for pitch in (280, 190, 240, 160)])),
    "Mine": mix(0.5 * metal(1400, 0.06), after(0.05, boom(150, 0.45))),
    "FootSteps": mix(0.6 * thump(170, 0.06), noise(0.06, 250, 1100)),
    "ChainLightning": in_turn(0.07, [zap(900, 0.12), zap(1150, 0.12), zap(760, 0.18)]),
    "HellSphere": mix(tone(110, 0.5, 70, BUZZY, 2, 0.05, 0.05, 18), whoosh(0.5, 300, 800)),
    "WispDamaged": mix(whoosh(0.18, 700, 2400), 0.6 * tone("A5", 0.16, "D5", decay=3)),
    "Hero_16_Anchor": mix(0.4 * coins("A5 G5 A#5"), after(0.14, mix(boom(110, 0.4), metal(190, 0.4)))),
}

WEAPONS = {
    "Sword": mix(whoosh(0.16, 1200, 3600), 0.15 * after(0.05, metal(1900, 0.15))),
    "Spear": mix(whoosh(0.12, 700, 2400), 0.4 * tone(300, 0.1, 620)),
    "Bow": mix(pluck(196, 0.16), 0.6 * after(0.02, whoosh(0.14, 3200, 1800))),
    "Boomerang": flutter(whoosh(0.36, 700, 1500), 17),
    "Cane": mix(tone("A5", 0.22, "E6", vibrato=0.03, wobble=24), 0.3 * bell("E6", 0.25)),
    "Cannon": mix(boom(170, 0.3), 0.3 * metal(420, 0.12)),
    "Claw": in_turn(0.035, [whoosh(0.07, 4200, 2000)] * 3),
    "Hammer": mix(0.6 * whoosh(0.1, 400, 800), after(0.07, mix(thump(150), 0.4 * metal(520, 0.18)))),
    "Log": in_turn(0.075, [marimba(pitch, 0.14) for pitch in (170, 140, 160, 125)]),
    "Bell": mix(bell("D6", 0.7), 0.4 * metal("D5", 0.5)),
}

TOWERS = {
    "1": mix(flutter(whoosh(0.28, 1500, 2600), 26), 0.1 * metal(2300, 0.2)),
    "2": mix(pluck(150, 0.13), 0.6 * crack(520)),
    "3": mix(boom(105, 0.3), 0.5 * crack(150)),
    "4": mix(tone(750, 0.06, 330), 0.6 * whoosh(0.09, 3600, 2400)),
    "5": mix(whoosh(0.3, 280, 900), 0.5 * thump(140), 0.15 * flutter(noise(0.3, 2000, 4500), 37)),
    "6": flutter(noise(0.5, 150, 1100, decay=1.5, attack=0.06), 21),
    "7": boom(135, 0.38),
    "8": tone(1250, 0.15, 520, (1, 0, 0.25), vibrato=0.03, wobble=40),
    "9": mix(thump(220, 0.09), noise(0.05, 700, 1900)),
    "10": in_turn(0.06, [bubble(190), bubble(260), bubble(160)]),
    "12": mix(0.6 * whoosh(0.4, 4800, 2600), 0.4 * run(bell, "B6 F#6 D6", 0.05, 0.3)),
    "13": tone(420, 0.45, 560, (1, 0.15), 1.5, 0.1, 0.05, 8),
    "14": zap(620, 0.22),
    "15": mix(whoosh(0.26, 2600, 650), 0.2 * metal(1250, 0.26)),
    "16": in_turn(0.05, [bubble(430), bubble(560)]),
    "20_Fire": mix(whoosh(0.22, 400, 1300), 0.5 * tone(180, 0.2, 330, BUZZY)),
    "20_Ice": mix(metal(2350, 0.2), 0.5 * noise(0.12, 3500, 6500)),
    "21": mix(tone(130, 0.14, 310, (1, 0.4)), 0.5 * noise(0.14, 200, 900)),
    "21_Hit": boom(115, 0.42),
    "22": flutter(whoosh(0.36, 450, 950), 9),
    "23": tone(210, 0.28, 470, (1, 0.3), 3, vibrato=0.14, wobble=22),
    "26": brass("A4", 0.11),
    "27": mix(thump(340, 0.05), noise(0.045, 900, 3200)),
    "28": mix(0.6 * thump(200, 0.1), whoosh(0.32, 700, 3000)),
    "31": mix(tone("E5", 0.25, decay=2, attack=0.03), tone(663, 0.25, decay=2, attack=0.03), 0.3 * flute("B5", 0.25)),
    "32": mix(tone("G2", 0.4, "A2", BUZZY, 1, 0.04), brass("E3", 0.4)),
    "34": mix(noise(0.08, 900, 4500), thump(280, 0.1), 0.3 * after(0.1, noise(0.25, 400, 1500))),
    "38": mix(0.5 * tone(900, 0.22, 2100, decay=1), after(0.2, flutter(noise(0.2, 1200, 4500), 45))),
}

EFFECTS = INTERFACE | BATTLE | WEAPONS | {f"Tower_{name}": sound for name, sound in TOWERS.items()}
