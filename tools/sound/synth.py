"""A small synthesiser: voices, noises and the means to mix them. Sounds are arrays of samples."""
import numpy as np

RATE = 32000
NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def key_of(note):
    """The MIDI key of a name such as C4, F#5 or Bb3."""
    return NOTE_STEPS[note[0]] + note.count("#") - note[1:].count("b") + 12 * (int(note[-1]) + 1)


def hertz(pitch):
    """A pitch is a note's name or a frequency."""
    return key_hertz(key_of(pitch)) if isinstance(pitch, str) else pitch


def key_hertz(key):
    return 440 * 2 ** ((key - 69) / 12)


def clock(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def shaped(samples, attack=0.004, decay=0.0, release=0.02):
    """Soft edges, and a fall by `decay` time constants over the whole length."""
    t = np.arange(len(samples)) / RATE
    length = len(samples) / RATE
    return samples * np.minimum(t / attack, 1) * np.minimum((length - t) / release, 1) * np.exp(-decay * t / length)


def tone(pitch, seconds, to=None, partials=(1,), decay=4.0, attack=0.004, vibrato=0.0, wobble=5.5):
    """Harmonics of a pitch that may glide to another."""
    t = clock(seconds)
    frequency = hertz(pitch) * (hertz(to or pitch) / hertz(pitch)) ** (t / seconds)
    frequency = frequency * (1 + vibrato * np.sin(2 * np.pi * wobble * t))
    phase = 2 * np.pi * np.cumsum(frequency) / RATE
    wave = sum(level * np.sin(n * phase) for n, level in enumerate(partials, 1) if n * frequency.max() < RATE / 2)
    return shaped(wave, attack, decay, min(0.05, seconds / 3))


def struck(pitch, seconds, modes):
    """Something hit: each mode is (frequency ratio, level, decay)."""
    return sum(level * tone(hertz(pitch) * ratio, seconds, decay=decay, attack=0.002)
               for ratio, level, decay in modes if hertz(pitch) * ratio < RATE / 2)


def bell(pitch, seconds=0.6):
    return struck(pitch, seconds, [(1, 1, 4), (2, 0.35, 6), (3.01, 0.15, 9), (4.2, 0.06, 14)])


def marimba(pitch, seconds=0.35):
    return struck(pitch, seconds, [(1, 1, 5), (4, 0.25, 16), (9.2, 0.04, 30)])


def metal(pitch, seconds=0.25):
    return struck(pitch, seconds, [(1, 1, 6), (1.47, 0.6, 8), (2.09, 0.45, 9), (2.76, 0.3, 12)])


def pluck(pitch, seconds=0.4):
    return struck(pitch, seconds, [(n, 1 / n ** 1.4, 3 + 1.6 * n) for n in range(1, 8)])


def flute(pitch, seconds):
    return tone(pitch, seconds, partials=(1, 0.22, 0.1), decay=0.6, attack=0.03, vibrato=0.004)


def brass(pitch, seconds):
    return tone(pitch, seconds, partials=(0.8, 0.55, 0.36, 0.2, 0.1, 0.05), decay=0.8, attack=0.025, vibrato=0.003)


def reed(pitch, seconds):
    return tone(pitch, seconds, partials=(1, 0, 0.35, 0, 0.14, 0, 0.05), decay=1, attack=0.012, vibrato=0.003)


def strings(pitch, seconds):
    return sum(tone(hertz(pitch) * detune, seconds, partials=(0.5, 0.2, 0.1, 0.05), decay=0.5, attack=0.25)
               for detune in (0.997, 1.003))


def bass(pitch, seconds):
    return tone(pitch, seconds, partials=(1, 0.55, 0.25, 0.1), decay=2, attack=0.008)


def band(samples, low, high):
    frequencies = np.fft.rfftfreq(len(samples), 1 / RATE) + 1e-6
    response = 1 / np.sqrt((1 + (low / frequencies) ** 4) * (1 + (frequencies / high) ** 6))
    return np.fft.irfft(np.fft.rfft(samples) * response, len(samples))


def noise(seconds, low, high, decay=5.0, attack=0.003):
    random = np.random.RandomState(int(low + high))
    samples = band(random.standard_normal(len(clock(seconds))), low, high)
    return shaped(samples * 0.4 / samples.std(), attack, decay, min(0.03, seconds / 3))


def whoosh(seconds, start, end):
    """Air rushing past, from one pitch to another."""
    blend = clock(seconds) / seconds
    early, late = (noise(seconds, centre * 0.7, centre * 1.4, decay=0) for centre in (start, end))
    return (early * (1 - blend) + late * blend) * np.sin(np.pi * blend ** 0.6) ** 2


def thump(pitch, seconds=0.2):
    return tone(pitch, seconds, to=pitch * 0.35, partials=(1, 0.3), decay=4)


def boom(pitch, seconds):
    return mix(thump(pitch, seconds * 0.7), 0.9 * noise(seconds, 60, pitch * 8))


def flutter(samples, rate):
    return samples * (0.55 + 0.45 * np.sin(2 * np.pi * rate * np.arange(len(samples)) / RATE))


def after(seconds, samples):
    return np.concatenate([np.zeros(int(seconds * RATE)), samples])


def mix(*sounds):
    total = np.zeros(max(map(len, sounds)))
    for sound in sounds:
        total[:len(sound)] += sound
    return total


def in_turn(gap, sounds):
    return mix(*(after(gap * i, sound) for i, sound in enumerate(sounds)))


def run(voice, notes, gap, seconds):
    """Blank-separated notes, one after another."""
    return in_turn(gap, [voice(note, seconds) for note in notes.split()])


def chord(voice, notes, seconds):
    return run(voice, notes, 0, seconds) * 0.6


def levelled(samples, loudness):
    """Brings the loudest tenth of a second to one level, as far as the headroom allows."""
    window = min(len(samples), RATE // 10)
    energy = np.cumsum(np.concatenate([[0], samples ** 2]))
    loudest = np.sqrt((energy[window:] - energy[:-window]).max() / window)
    return samples * min(loudness / loudest, 0.8 / np.abs(samples).max())
