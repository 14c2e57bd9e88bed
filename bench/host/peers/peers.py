"""Timings outside the benchmark program, medians of five runs:

  peers.py mido FILE...            mido reading each file in this process
  peers.py wall NAME -- COMMAND    one whole process, start to end
"""
import statistics
import subprocess
import sys
import time


def mido_parse(paths):
    import mido

    for path in paths:
        size = len(open(path, "rb").read())
        times = []
        for _ in range(5):
            start = time.perf_counter()
            mido.MidiFile(path)
            times.append(time.perf_counter() - start)
        m = statistics.median(times)
        print(f"mido {path.rsplit('/', 1)[-1]}: median {m * 1e3:.1f} ms, {size / 1e6 / m:.2f} MB/s")


def wall(name, command):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    print(f"{name}: median {statistics.median(times) * 1e3:.1f} ms (of {', '.join(f'{t * 1e3:.0f}' for t in times)})")


if __name__ == "__main__":
    if sys.argv[1] == "mido":
        mido_parse(sys.argv[2:])
    else:
        split = sys.argv.index("--")
        wall(sys.argv[2], sys.argv[split + 1 :])
