"""Synthesises every effect and tune into assets/sound, as Ogg Vorbis. Run it with `./dev sound`."""
import subprocess
from pathlib import Path

from effects import EFFECTS
from music import TUNES, render
from synth import RATE, levelled

FOLDER = Path(__file__).resolve().parents[2] / "assets" / "sound"


def write(name, samples, quality):
    # -R makes the encoder repeatable, so an unchanged sound is an unchanged file.
    command = ["sox", "-R", "-t", "f32", "-r", str(RATE), "-c", "1", "-", "-C", str(quality), "--comment", ""]
    subprocess.run([*command, FOLDER / f"{name}.ogg"], input=samples.astype("float32").tobytes(), check=True)


def main():
    FOLDER.mkdir(exist_ok=True)
    for name, samples in EFFECTS.items():
        write(name, levelled(samples, 0.17), 4)
    for name, tune in TUNES.items():
        samples = render(tune)
        # A tune heard again too soon grows tiresome: each one goes round once in no less than 45 seconds.
        assert len(samples) >= 45 * RATE, f"{name} loops after {len(samples) / RATE:.1f} s"
        write(name, levelled(samples, 0.2), 3)


if __name__ == "__main__":
    main()
