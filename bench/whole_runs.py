"""Whole runs of the companion, timed as a player's run or a script pays them: each a fresh process,
timed by spawn-timer from just before its spawn to the end of the wait for it, the data file in the
page cache, output to /dev/null; every run interleaved with a `cat` of the same file, and with the
same run of a second build when one is given. Prints medians and their ratios to cat's median.

    whole_runs.py SPAWN_TIMER WORK DATA ROUNDS CLI [OTHER_CLI]

WORK holds the game (WORK/game), the game's own data file (WORK/original.dat) and is the working
folder of the runs (index files, adw.ini)."""
import os
import shutil
import statistics
import subprocess
import sys

spawn_timer, work, data, rounds = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
clis = [os.path.abspath(cli) for cli in sys.argv[5:]]
builds = [("this", clis[0])] + ([("other", clis[1])] if len(clis) > 1 else [])
indexes = ["spelld.dat", "spelld2.dat", "runec.dat", "weaponc.dat", "weapond.dat", "questxp.dat"]
game = os.path.join(work, "game")
# Two sets of settings: each Apply with indexes that writes is given the one the data file does not
# hold, and rewrites some 1,700 constants; every run that applies a set leaves the file holding it
# (a first use applies the first).
settings_sets = [["--template", "easy", "--set", "m_nWeaponDamage=150", "--set", "m_nRuneDamage=120"],
                 ["--template", "hard", "--set", "m_nWeaponDamage=80", "--set", "m_nRuneDamage=90"]]
held_set = settings_sets[1]  # as the runs before the rounds leave it


def timed(argv):
    out = subprocess.run([spawn_timer] + argv, cwd=work, capture_output=True, text=True, check=True).stdout.split()
    ms, status, peak = float(out[0]), int(out[1]), int(out[2])
    if status not in (0, 3):
        sys.exit(f"{' '.join(argv)}: exit status {status}")
    return ms, peak


def put_back_the_games_own_file():
    # The game's own values again: no index is ever built from a file that was already scaled.
    with open(os.path.join(work, "original.dat"), "rb") as src, open(data, "r+b") as dst:
        dst.write(src.read())
        # On the disk before the run: its own syncs are to pay for its own writes, not for these.
        dst.flush()
        os.fsync(dst.fileno())


def first_use():
    put_back_the_games_own_file()
    for name in indexes:
        path = os.path.join(work, name)
        if os.path.exists(path):
            os.remove(path)


def first_use_making_the_kept_copy():
    first_use()
    if os.path.exists(data + ".original"):
        os.remove(data + ".original")


def the_other_set():
    global held_set
    held_set = settings_sets[1] if held_set is settings_sets[0] else settings_sets[0]
    return held_set


def the_first_set():
    global held_set
    held_set = settings_sets[0]
    return held_set


def base(cli, settings, *more):
    return [cli, "--install-dir", game] + settings + list(more)


# name, argv of a build's companion, what is done before each run (untimed)
cases = [
    ("Apply with indexes, writing", lambda cli: base(cli, the_other_set(), "--no-save", "apply"), None),
    ("  the same, adw.ini saved", lambda cli: base(cli, the_other_set(), "apply"), None),
    ("  again, nothing to write", lambda cli: base(cli, held_set, "apply"), None),
    ("Apply on first use", lambda cli: base(cli, the_first_set(), "--no-save", "apply"), first_use),
    ("first use, kept copy made", lambda cli: base(cli, the_first_set(), "--no-save", "apply"),
     first_use_making_the_kept_copy),
    ("Import", lambda cli: base(cli, settings_sets[0], "--no-save", "import"), None),
    ("status", lambda cli: base(cli, settings_sets[0], "status"), None),
    ("preview (--dry-run apply)", lambda cli: base(cli, settings_sets[0], "--no-save", "--dry-run", "apply"), None),
    ("show", lambda cli: base(cli, settings_sets[0], "show"), None),
]

must_write = {cases[0][0], cases[1][0]}

for _, cli in builds:  # the kept copy, the indexes, adw.ini, the page cache
    subprocess.run(base(cli, settings_sets[1], "apply"), cwd=work, stdout=subprocess.DEVNULL, check=True)
times = {(case, build): [] for case, _, _ in cases for build, _ in builds}
peaks = {build: [] for build, _ in builds}
cat = []
for _ in range(rounds):
    for case, argv, prepare in cases:
        for build, cli in builds:
            if prepare:
                prepare()
            cat.append(timed(["cat", data])[0])
            written = os.stat(data).st_mtime_ns
            ms, peak = timed(argv(cli))
            if case in must_write and os.stat(data).st_mtime_ns == written:
                sys.exit(f"{case} ({build}): the data file was not written")
            times[(case, build)].append(ms)
            if case.startswith("Apply with indexes"):
                peaks[build].append(peak)
    if not os.path.exists(os.path.join(work, "questxp.dat")):
        sys.exit("the first-use Apply built no index")

floor = statistics.median(cat)
print(f"\nwhole runs of durodivavu-cli on an 8 MiB data file, spawn to exit, median of {rounds} interleaved rounds:")
header = "".join(f" {b + ' ms':>10} {'x cat':>7}" for b, _ in builds)
print(f"{'run':30}{header}" + (f" {'this/other':>11}" if len(builds) > 1 else ""))
print(f"{'cat FILE > /dev/null':30} {floor:10.2f} {1:7.2f}")
for case, _, _ in cases:
    medians = [statistics.median(times[(case, b)]) for b, _ in builds]
    line = "".join(f" {t:10.2f} {t / floor:7.2f}" for t in medians)
    if len(medians) > 1:
        line += f" {medians[0] / medians[1]:11.3f}"
    print(f"{case:30}{line}")
size_kib = os.path.getsize(data) // 1024
for b, _ in builds:
    print(f"peak memory of Apply with indexes ({b}): median {statistics.median(peaks[b])} KiB, "
          f"most {max(peaks[b])} KiB (bound: the data file's {size_kib} KiB + 4,096)")

# What the syncs cost inside those runs: each sync call's own time, from strace, summed per run.
if shutil.which("strace"):
    trace = os.path.join(work, "syncs.trace")
    print("\nsyncs (fsync, fdatasync) per whole run, median of 7 under strace -T:")
    print(f"{'run':30} {'build':>6} {'syncs':>6} {'ms in them':>11}")
    for case, argv, prepare in [cases[0], cases[1], cases[3], cases[4]]:
        for build, cli in builds:
            counts, spent = [], []
            for _ in range(7):
                if prepare:
                    prepare()
                subprocess.run(["strace", "-f", "-T", "-e", "trace=fsync,fdatasync", "-o", trace] + argv(cli),
                               cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
                calls = [float(line.rsplit("<", 1)[1].rstrip(">\n")) for line in open(trace)
                         if line.rstrip().endswith(">")]
                counts.append(len(calls))
                spent.append(sum(calls) * 1000)
            print(f"{case:30} {build:>6} {statistics.median(counts):6.0f} {statistics.median(spent):11.2f}")
