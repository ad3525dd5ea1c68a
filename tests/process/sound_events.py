"""Finds every event of the game's sound log in what SDL's disk driver played.

sound_events.py LOG AUDIO: LOG is the game's TWINBREAK_SOUND_LOG, AUDIO the driver's file (48 kHz
stereo 32-bit floats, from the last opening of the device). For each beat that heard events, the
log's `played` record says when the buffer holding its sounds was rendered and at which frame of
the stream it begins. There the sound must start within the device's latency of its beat, and lean
to the side where the event happened: left or right where every event of the beat is clearly off
the field's centre, even where they are all at it. Prints one line of figures a kind; exits 1 if a
kind is missing, late, silent or on the wrong side, or if no side was told apart at all.
"""

import array
import math
import sys
from collections import defaultdict

RATE = 48000
KINDS = ["Launch", "PaddleBounce", "WallBounce", "EdgeBounce", "BrickBroken", "PrizeShown",
         "PrizeCaught", "PrizeLost", "PowerOn", "PowerOut", "Bomb", "LifeLost", "GameOver",
         "LevelComplete", "EndOfGame", "Paused", "Resumed"]
LATENCY_US = 200_000        # from the beat to the rendering of the buffer that holds its sound
WINDOW = RATE // 10         # a tenth of a second from the buffer's first frame
AUDIBLE = 0.005             # RMS of the two channels together
OFF_CENTRE = 0.25           # of the half field beside its centre: a side the ear can tell
CENTRED = 0.08              # of the half field: as good as the centre
SIDE_RATIO = 1.3            # the near channel's RMS over the far one's
EVEN_RATIO = 1.2            # a centred sound: neither channel louder than this
# The longest each kind's sound lasts, in seconds (the synthesiser's limits, src/sound/synth.cpp):
# a sound that started before a beat may still ring in the beat's tenth of a second.
LENGTH = {"Launch": 0.26, "PaddleBounce": 0.15, "WallBounce": 0.1, "EdgeBounce": 0.18,
          "BrickBroken": 0.3, "PrizeShown": 0.4, "PrizeCaught": 0.55, "PrizeLost": 0.5, "PowerOn": 0.6,
          "PowerOut": 0.5, "Bomb": 0.95, "LifeLost": 0.95, "GameOver": 1.8, "LevelComplete": 1.4,
          "NewLevel": 0.45, "Paused": 0.32, "Resumed": 0.32, "EndOfGame": 2.1}


def rms(samples, channel, start, frames):
    start = max(start, 0)
    chunk = samples[2 * start + channel:2 * (start + frames) + channel:2]
    return math.sqrt(sum(s * s for s in chunk) / len(chunk)) if chunk else 0.0


def main(log_path, audio_path):
    events = defaultdict(list)  # beat -> [(kind, x)]
    played = {}                 # beat -> (rendered, frame), for the last opening only
    left = right = None
    for line in open(log_path):
        word = line.split()
        if word[0] == "field":
            left, right = float(word[1]), float(word[2])
        elif word[0] == "event":
            events[int(word[1])].append((word[2], float(word[4])))
        elif word[0] == "open":
            played.clear()  # the driver's file starts again with each opening
        elif word[0] == "played":
            played[int(word[1])] = (int(word[2]), int(word[3]))
    if left is None:
        sys.exit("the log has no field")
    centre = (left + right) / 2
    off_centre = OFF_CENTRE * (right - left) / 2
    centred = CENTRED * (right - left) / 2

    samples = array.array("f")
    with open(audio_path, "rb") as audio:
        samples.frombytes(audio.read())
    total = len(samples) // 2

    def side_of(heard):
        offsets = [x - centre for _, x in heard]
        if all(o > off_centre for o in offsets):
            return "right"
        if all(o < -off_centre for o in offsets):
            return "left"
        if all(abs(o) < centred for o in offsets):
            return "centre"
        return None

    # Every beat that sounded: its first frame, its last, and its side. A side is told only where
    # all that rings in the beat's window agrees on it.
    sounded = [(played[beat][1], played[beat][1] + int(RATE * max(LENGTH[kind] for kind, _ in heard)),
                side_of(heard)) for beat, heard in events.items() if beat in played]

    found = {}  # kind -> figures of its first beat heard, and of its first beat whose side was told
    sided = {}
    faults = []
    for beat, heard in sorted(events.items()):
        kinds = {kind for kind, _ in heard if kind in KINDS}
        if not kinds:
            continue
        label = "/".join(sorted(kinds))
        if beat not in played:
            faults.append(f"{label} at {beat}: no buffer played it after the last opening")
            continue
        rendered, frame = played[beat]
        late = (rendered - beat) / 1000
        label += f" at frame {frame}"
        if frame + WINDOW > total:
            faults.append(f"{label}: past the file's end ({total})")
            continue
        l, r = rms(samples, 0, frame, WINDOW), rms(samples, 1, frame, WINDOW)
        figures = f"{late:5.1f} ms after its beat, left {l:.4f} right {r:.4f}"
        if rendered - beat > LATENCY_US:
            faults.append(f"{label}: {figures}")
            continue
        if math.hypot(l, r) < AUDIBLE:
            faults.append(f"{label}: silent, {figures}")
            continue
        side = side_of(heard)
        told = side is not None and all(
            other == side for start, end, other in sounded if start < frame + WINDOW and end > frame)
        if told:
            wrong = {"right": not r > SIDE_RATIO * l, "left": not l > SIDE_RATIO * r,
                     "centre": max(l, r) > EVEN_RATIO * min(l, r)}[side]
            if wrong:
                offsets = [round(x - centre) for _, x in heard]
                faults.append(f"{label}: at {side} ({offsets} twips from the centre), but {figures}")
                continue
        for kind in kinds:
            found.setdefault(kind, figures)
            if told:
                sided.setdefault(kind, f"{figures}, {side}")

    for kind in KINDS:
        if kind in sided:
            print(f"{kind:14} {sided[kind]}")
        elif kind in found:
            print(f"{kind:14} {found[kind]}, side not told apart: it never sounded alone")
    missing = [kind for kind in KINDS if kind not in found]
    # Which kinds sound alone is the ball's chance; but each side and the centre must be told.
    for side in ("left", "right", "centre"):
        if not any(figures.endswith(side) for figures in sided.values()):
            faults.append(f"no event was told apart at the {side}")
    if missing:
        faults.append("never heard: " + ", ".join(missing))
    for fault in faults:
        print("FAULT " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
