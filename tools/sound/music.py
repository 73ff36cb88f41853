"""The tunes. A bar is eight steps; in a melody "-" holds the note before it and "." rests."""
from dataclasses import dataclass
from typing import Callable

import numpy as np

import synth
from synth import RATE, bass, bell, brass, flute, key_hertz, key_of, marimba, noise, pluck, reed, strings, thump

STEPS = 8
DRUMS = {
    "k": 0.9 * thump(130, 0.16),
    "s": 0.5 * synth.mix(noise(0.13, 900, 4500), 0.5 * thump(260, 0.08)),
    "h": 0.16 * noise(0.05, 5000, 9000),
    "w": 0.25 * marimba(820, 0.07),
    "t": 0.55 * thump(200, 0.2),
}


@dataclass
class Section:
    chords: str  # One to a bar.
    melody: str  # Bars are parted by "|".


@dataclass
class Tune:
    tempo: int
    sections: dict[str, Section]
    form: list[tuple[str, Callable]]  # Each section in turn, with the voice that carries its melody.
    bass: str  # By step: 0 is the chord's root, 1 its third, 2 its fifth, 3 the octave.
    figure: str  # The accompaniment, likewise.
    figure_voice: Callable
    drums: list[str]


def chord_keys(name):
    root = key_of(name.rstrip("m") + "2")
    return [root + step for step in (0, 3 if name.endswith("m") else 4, 7, 12)]


def notes_of(steps):
    """(first step, length, word) of every note."""
    for start, word in enumerate(steps):
        if word not in "-.":
            length = 1
            while steps[start + length:start + length + 1] == ["-"]:
                length += 1
            yield start, length, word


def render(tune):
    step = 30 / tune.tempo
    bars = sum(len(tune.sections[name].chords.split()) for name, _ in tune.form)
    track = np.zeros(round(bars * STEPS * step * RATE))

    def play(at, samples, level):
        # What rings past the end sounds at the beginning, so the loop has no seam.
        track[(round(at * step * RATE) + np.arange(len(samples))) % len(track)] += samples * level

    at = 0
    for name, voice in tune.form:
        section = tune.sections[name]
        melody = section.melody.replace("|", " ").split()
        assert len(melody) == STEPS * len(section.chords.split()), f"section {name} does not fill its bars"
        rings = 0.3 if voice in (bell, marimba, pluck) else 0
        for start, length, note in notes_of(melody):
            play(at + start, voice(note, length * step * 0.95 + rings), 0.5)
        for chord in section.chords.split():
            keys = chord_keys(chord)
            for start, length, degree in notes_of(list(tune.bass)):
                play(at + start, bass(key_hertz(keys[int(degree)]), length * step * 0.9), 0.36)
            for start, _, degree in notes_of(list(tune.figure)):
                play(at + start, tune.figure_voice(key_hertz(keys[int(degree)] + 12), 0.35), 0.15)
            for key in keys[:3]:
                play(at, strings(key_hertz(key + 24), STEPS * step), 0.05)
            for pattern in tune.drums:
                for start, _, drum in notes_of(list(pattern)):
                    play(at + start, DRUMS[drum], 0.55)
            at += STEPS
        play(at - 1.5, DRUMS["t"], 0.4)
        play(at - 0.5, DRUMS["t"], 0.5)
    echoes = sum(level * np.roll(track, int(delay * RATE)) for delay, level in ((0.089, 0.2), (0.151, 0.14), (0.277, 0.1)))
    return track + synth.band(echoes, 250, 3000)


TUNES = {
    "BGM_Title": Tune(
        100,
        {"A": Section("C G Am F C G F C",
                      "G4 - C5 - E5 - - D5 | D5 - - - B4 - G4 - | A4 - C5 - E5 - A5 - | G5 - F5 - C5 - - - |"
                      "G4 - C5 - E5 - G5 - | B5 - - A5 G5 - D5 - | F5 - A5 - G5 - F5 D5 | C5 - - - - - . ."),
         "B": Section("F G Em Am Dm G C G",
                      "A5 - - G5 F5 - C5 - | D5 - - E5 F5 - G5 - | G5 - - F5 E5 - B4 - | C5 - - D5 E5 - - - |"
                      "F5 - E5 - D5 - A4 - | B4 - C5 - D5 - F5 - | E5 - G5 - C6 - - - | B5 - G5 - D5 - . .")},
        [("A", brass), ("B", flute), ("A", flute)], "0--02-0-", "02321232", pluck, ["k...k..k", "..w...w."]),
    "BGM_Lobby": Tune(
        92,
        {"A": Section("F Dm Bb C F Am Bb C",
                      "A4 C5 F5 - E5 F5 C5 - | D5 - A4 - . A4 C5 D5 | F5 - D5 - Bb4 - D5 - | C5 - - - . G4 A4 Bb4 |"
                      "A4 C5 F5 - G5 A5 F5 - | E5 - C5 - . C5 D5 E5 | F5 - D5 F5 G5 - F5 - | E5 - G5 - C5 - . ."),
         "B": Section("Bb C Am Dm Gm C F F",
                      "D5 - - F5 Bb5 - A5 - | G5 - - E5 C5 - - - | C5 - - E5 A5 - G5 - | F5 - E5 - D5 - - - |"
                      "Bb4 - D5 - G5 - F5 - | E5 - D5 - C5 - E5 - | F5 - - - A5 - G5 - | F5 - - - - - . .")},
        [("A", marimba), ("B", flute), ("A", flute), ("B", bell)], "0-.2-.0.", ".12.312.", pluck, ["k.....k.", ".hw..hw."]),
    "Loading_Pvp": Tune(
        116,
        {"A": Section("Am Am F G Am C Dm E",
                      "E5 . E5 . A5 - G5 E5 | C5 - A4 - . . . . | F5 . F5 . A5 - G5 F5 | D5 - B4 - . . . . |"
                      "E5 . E5 . A5 - B5 C6 | G5 - E5 - . C5 D5 E5 | F5 - D5 - A5 - F5 - | E5 - G#5 - B5 - . ."),
         "B": Section("F G Em Am Dm E Am Am",
                      "A5 - - C6 A5 - F5 - | G5 - - B5 G5 - D5 - | E5 - G5 - B5 - G5 E5 | A5 - - - . E5 A5 C6 |"
                      "D6 - C6 - A5 - F5 - | E5 - G#5 - B5 - D6 - | C6 - B5 A5 E5 - C5 - | A4 - - - . . . .")},
        [("A", marimba), ("B", flute), ("A", reed)], "0.0.2.0.", "..2...3.", pluck, ["k..k..s.", "hhhhhhhh"]),
    "BGM_Battle": Tune(
        132,
        {"A": Section("G G C D G Em C D",
                      "G4 . B4 D5 G5 - D5 - | B4 D5 G5 A5 B5 - G5 - | E5 . E5 G5 C6 - G5 E5 | F#5 - A5 - D5 - . . |"
                      "G4 . B4 D5 G5 - A5 B5 | G5 - E5 - B4 - E5 - | C5 E5 G5 - A5 G5 E5 C5 | D5 - F#5 - A5 - . ."),
         "B": Section("Em C G D Em C D G",
                      "B5 - - G5 E5 - G5 - | A5 - G5 - E5 - C5 - | D5 - - G5 B5 - G5 - | A5 - - - F#5 - D5 - |"
                      "E5 F#5 G5 - B5 - G5 - | E5 G5 C6 - B5 - A5 - | F#5 - A5 - D6 - C6 A5 | G5 - - - D5 - . .")},
        [("A", reed), ("A", marimba), ("B", flute), ("A", brass), ("B", brass)],
        "0.200.23", ".2.3.2.1", pluck, ["k.s.kks.", "hhhhhhhh"]),
    "BGM_Dungeon": Tune(
        112,
        {"A": Section("Dm Dm Bb A Dm F Gm A",
                      "D5 . F5 . A5 - G5 F5 | E5 F5 D5 - A4 - . . | Bb4 . D5 . F5 - E5 D5 | C#5 - E5 - A4 - . . |"
                      "D5 . F5 . A5 - Bb5 A5 | C6 - A5 - F5 - . . | G5 - Bb5 G5 D5 - G5 - | E5 - C#5 - A4 - . ."),
         "B": Section("Gm Dm Bb F Gm Dm A A",
                      "Bb5 - - - A5 - G5 - | A5 - - - F5 - D5 - | F5 - - G5 F5 - D5 - | C5 - - - A4 - C5 - |"
                      "D5 - G5 - Bb5 - D6 - | A5 - - G5 F5 - D5 - | E5 - - F5 E5 - C#5 - | A4 - - - - - . .")},
        [("A", pluck), ("B", flute), ("A", reed), ("B", bell)], "0..0..2.", "0.23.21.", marimba, ["k..k..t.", "h.w.h.wh"]),
    "BGM_Boss": Tune(
        148,
        {"A": Section("Em Em C D Em G Am B",
                      "E5 E5 . E5 G5 - F#5 E5 | B4 - - - . B4 D5 B4 | E5 E5 . E5 G5 - A5 G5 | F#5 - - - D5 - F#5 - |"
                      "E5 E5 . E5 B5 - A5 G5 | D5 - G5 - B5 - - - | C6 - B5 A5 E5 - A5 - | F#5 - D#5 - B4 - . ."),
         "B": Section("C D Em Em Am C B B",
                      "G5 - - - E5 - G5 - | A5 - - - F#5 - A5 - | B5 - - A5 G5 - F#5 - | E5 - - - . E5 F#5 G5 |"
                      "A5 - - - C6 - A5 - | G5 - - - E5 - C5 - | D#5 - F#5 - B5 - A5 - | F#5 - - - D#5 - . .")},
        [("A", brass), ("A", reed), ("B", brass), ("A", marimba), ("B", reed)],
        "00300320", "0.2.32.2", pluck, ["k.skk.s.", "hhhhhhhh", ".......t"]),
}
