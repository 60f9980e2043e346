"""Runs apply-timing.exe under Wine in interleaved rounds, each build in a folder of its own, and
prints the median of each figure it reports (the Apply, its phases, the window's second command).

    apply_timing_rounds.py ROUNDS WORK EXE [OTHER_EXE]

WINEPREFIX and the rest of Wine's environment come from the caller. The first run in each folder
generates the game and builds the indexes, untimed."""
import os
import re
import statistics
import subprocess
import sys
import tempfile

rounds, work, exes = int(sys.argv[1]), sys.argv[2], [os.path.abspath(e) for e in sys.argv[3:]]
builds = [("this", exes[0])] + ([("other", exes[1])] if len(exes) > 1 else [])
figure = re.compile(r"^\s*(.+?): ([0-9.]+) ms")


def run(exe, folder, *mode):
    # Into a file, not a pipe: Wine's services, started by the first program, hold what it inherits.
    with tempfile.TemporaryFile("w+") as out_file:
        subprocess.run(["wine", exe, *mode], cwd=folder, stdout=out_file, stderr=subprocess.DEVNULL, check=True)
        out_file.seek(0)
        out = out_file.read()
    return [(m.group(1), float(m.group(2))) for m in map(figure.match, out.splitlines()) if m]


figures = {}
for build, exe in builds:
    folder = os.path.join(work, build)
    os.makedirs(folder, exist_ok=True)
    run(exe, folder)  # the game, its kept copy and indexes
for _ in range(rounds):
    for mode in ([], ["phases"], ["second"]):
        for build, exe in builds:
            for name, ms in run(exe, os.path.join(work, build), *mode):
                figures.setdefault(name, {}).setdefault(build, []).append(ms)

print(f"apply-timing.exe under Wine, medians of {rounds} interleaved rounds, each Apply writing:")
print(f"{'figure':52}" + "".join(f" {b + ' ms':>10}" for b, _ in builds) + (f" {'this/other':>11}" if len(builds) > 1 else ""))
for name, by_build in figures.items():
    medians = [statistics.median(by_build.get(b, [0])) for b, _ in builds]
    line = "".join(f" {m:10.2f}" for m in medians)
    if len(medians) > 1 and medians[1] > 0:
        line += f" {medians[0] / medians[1]:11.3f}"
    print(f"{name[:52]:52}{line}")
