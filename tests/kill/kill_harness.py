#!/usr/bin/python3
"""Kills each of the project's file writers at random moments and checks what
it leaves.

For every writer: version 0 is written whole first. Then, round after round,
version N is started and killed with SIGKILL after a random delay (up to a
little more than a whole write takes); the target must then be version N-1
or N whole, as an independent reader sees it. The next writer then runs to
the end, writing version N+1, which must be there whole, and the folder must
hold nothing but the target (and the registry's lock file): no temporary file
may survive the next writer.

Readers: python3-olefile for compound files, python3-mido and byte
comparison for MIDI files, a reader of the registry and INI text written
here, byte comparison for CFile.

Usage: kill_harness.py --bin BUILD/bin [--kills N | --seconds S] [--writers a,b] [--seed X]
Exit code 0 when every round held, 1 otherwise; one line per writer.
"""

import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import mido
import olefile

BLOCK = 4096
BLOCKS = 512
VALUES = 32


def version_bytes(n, blocks=BLOCKS):
    block = bytes(((j * 31) + n * 17 + (j >> 8)) & 0xFF for j in range(BLOCK))
    return b"N:%d\n" % n + block * blocks


_cache = {}


def cached_version(n):
    if n not in _cache:
        if len(_cache) > 8:
            _cache.clear()
        _cache[n] = version_bytes(n)
    return _cache[n]


class Failure(Exception):
    pass


# ---- readers ---------------------------------------------------------------

def sequential_values(pairs, prefix, old, new):
    """pairs: name -> value text. The writer sets prefix00..prefix31 to new in
    order over a file that had old (None: absent), one whole file per call, so
    any state is some first k values new and the rest old."""
    got = [pairs.get("%s%02d" % (prefix, i)) for i in range(VALUES)]
    k = 0
    while k < VALUES and got[k] == new:
        k += 1
    if any(g != old for g in got[k:]):
        raise Failure("values neither old nor new in order: %r" % got)
    return "new" if k == VALUES else ("old" if k == 0 else "part")


REG_LINE = re.compile(r'^(\[[^\]]*\]|@=.*|"(?:[^"\\]|\\.)*"=.*|;.*|)$')


def registry_values(path):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    if not text.endswith("\n"):
        raise Failure("registry file cut short")
    values, key = {}, None
    for line in text.split("\n"):
        if not REG_LINE.match(line):
            raise Failure("registry line not in the format: %r" % line)
        if line.startswith("["):
            key = line
        m = re.match(r'^"(V\d\d)"=dword:([0-9a-f]{8})$', line)
        if m and key == "[HKEY_CURRENT_USER\\Software\\Kill]":
            values[m.group(1)] = str(int(m.group(2), 16))
    return values


def ini_values(path):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    if text and not text.endswith("\r\n"):
        raise Failure("INI file cut short")
    values, section = {}, None
    for line in text.split("\r\n")[:-1]:
        if line.startswith("["):
            section = line
            continue
        m = re.match(r"^(K\d\d)=(\d+)$", line)
        if not m or section != "[Kill]":
            raise Failure("INI line not written by the writer: %r" % line)
        values[m.group(1)] = m.group(2)
    return values


def compound_version(path):
    if not olefile.isOleFile(path):
        raise Failure("not a compound file")
    with olefile.OleFileIO(path) as ole:
        names = sorted("/".join(e) for e in ole.listdir(streams=True, storages=True))
        if names != ["Big", "Sub", "Sub/Small", "Version"]:
            raise Failure("elements %r" % names)
        n = int(ole.openstream("Version").read())
        if ole.openstream("Big").read() != cached_version(n):
            raise Failure("stream Big is not version %d" % n)
        if ole.openstream("Sub/Small").read() != version_bytes(n, 1)[:3000]:
            raise Failure("stream Sub/Small is not version %d" % n)
        return n


# ---- writers ---------------------------------------------------------------

class Writer:
    """One kind of writer: how to start version n, and which version (n or
    n-1, or None for "part way in order", which is legal for sequential
    writers) the target holds."""

    extra_names = ()

    def __init__(self, bin_dir, folder):
        self.bin = bin_dir
        self.folder = folder
        self.target = os.path.join(folder, self.file_name)

    def env(self):
        return dict(os.environ)

    def state(self, old, new):
        raise NotImplementedError

    def leftovers(self):
        allowed = {self.file_name, *self.extra_names}
        return sorted(set(os.listdir(self.folder)) - allowed)


class ToolWriter(Writer):
    def command(self, n):
        return [os.path.join(self.bin, "lyra-kill-writer"), self.kind, self.target, str(n)]


class RegistryWriter(ToolWriter):
    kind, file_name, extra_names = "registry", "registry.reg", ("registry.reg.lock",)

    def state(self, old, new):
        return sequential_values(registry_values(self.target), "V", str(old) if old is not None else None, str(new))


class IniWriter(ToolWriter):
    kind, file_name = "ini", "kill.ini"

    def state(self, old, new):
        return sequential_values(ini_values(self.target), "K", str(old) if old is not None else None, str(new))


class CFileWriter(ToolWriter):
    kind, file_name = "cfile", "kill.bin"

    def state(self, old, new):
        with open(self.target, "rb") as f:
            data = f.read()
        if data == cached_version(new):
            return "new"
        if old is not None and data == cached_version(old):
            return "old"
        raise Failure("CFile target is neither version %s nor %d (%d bytes)" % (old, new, len(data)))


class CompoundWriter(ToolWriter):
    file_name = "kill.stg"

    def state(self, old, new):
        n = compound_version(self.target)
        if n == new:
            return "new"
        if n == old:
            return "old"
        raise Failure("compound file holds version %d, not %s or %d" % (n, old, new))


class CompoundCreateWriter(CompoundWriter):
    kind = "compound-create"


class CompoundRewriteWriter(CompoundWriter):
    kind = "compound-rewrite"


class RegistrationWriter(Writer):
    """lyra-regsvr registering (odd versions) and unregistering (even) the
    chord palette: the registry text is exactly one of the two."""

    file_name, extra_names = "registry.reg", ("registry.reg.lock",)

    def __init__(self, bin_dir, folder):
        super().__init__(bin_dir, folder)
        self.library = os.path.join(bin_dir, "libStrumline.so")
        self.texts = {}

    def env(self):
        env = dict(os.environ)
        env["LYRA_REGISTRY"] = self.target
        return env

    def command(self, n):
        tool = os.path.join(self.bin, "lyra-regsvr")
        return [tool, self.library] if n % 2 else [tool, "-u", self.library]

    def learn(self, n):
        with open(self.target, "rb") as f:
            self.texts[n % 2] = f.read()

    def state(self, old, new):
        with open(self.target, "rb") as f:
            data = f.read()
        if data == self.texts.get(new % 2):
            return "new"
        if old is not None and data == self.texts.get(old % 2):
            return "old"
        raise Failure("registry is neither registered nor unregistered:\n%s" % data.decode("utf-8", "replace"))


class MidiWriter(Writer):
    """lyra convert of two songs in turn into one target: the target is
    byte for byte the conversion of one of them, and mido reads it."""

    file_name = "out.mid"

    def __init__(self, bin_dir, folder):
        super().__init__(bin_dir, folder)
        self.sources = os.path.join(os.path.dirname(folder), "midi-sources")
        os.makedirs(self.sources, exist_ok=True)
        self.inputs, self.refs = [], []
        for i in range(2):
            song = os.path.join(self.sources, "song%d.mid" % i)
            write_song(song, i)
            ref = os.path.join(self.sources, "ref%d.mid" % i)
            subprocess.run([os.path.join(bin_dir, "lyra"), "convert", song, ref], check=True,
                           stdout=subprocess.DEVNULL)
            mido.MidiFile(ref)  # the reference itself must read, so equal bytes do
            with open(ref, "rb") as f:
                self.refs.append(f.read())
            self.inputs.append(song)

    def command(self, n):
        return [os.path.join(self.bin, "lyra"), "convert", self.inputs[n % 2], self.target]

    def state(self, old, new):
        with open(self.target, "rb") as f:
            data = f.read()
        if data == self.refs[new % 2]:
            return "new"
        if old is not None and data == self.refs[old % 2]:
            return "old"
        raise Failure("MIDI target is neither conversion (%d bytes)" % len(data))


def write_song(path, seed):
    rng = random.Random(seed)
    song = mido.MidiFile(type=1, ticks_per_beat=480)
    for t in range(4):
        track = mido.MidiTrack()
        track.append(mido.MetaMessage("track_name", name="Track %d.%d" % (seed, t), time=0))
        for _ in range(3000 + seed * 1000):
            note = rng.randrange(36, 96)
            track.append(mido.Message("note_on", channel=t, note=note, velocity=rng.randrange(1, 128),
                                      time=rng.randrange(0, 60)))
            track.append(mido.Message("note_off", channel=t, note=note, velocity=0, time=rng.randrange(1, 60)))
        song.tracks.append(track)
    song.save(path)


WRITERS = {
    "registry": RegistryWriter,
    "registration": RegistrationWriter,
    "compound-create": CompoundCreateWriter,
    "compound-rewrite": CompoundRewriteWriter,
    "cfile": CFileWriter,
    "ini": IniWriter,
    "midi": MidiWriter,
}


# ---- the campaign ----------------------------------------------------------

def run_whole(writer, n):
    start = time.monotonic()
    done = subprocess.run(writer.command(n), env=writer.env(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise Failure("version %d failed (%d): %s" % (n, done.returncode, done.stderr.decode(errors="replace")))
    return time.monotonic() - start


def campaign(name, bin_dir, work, kills, seconds, rng):
    folder = os.path.join(work, name, "target")
    os.makedirs(folder)
    writer = WRITERS[name](bin_dir, folder)
    durations = []
    n = 0
    if isinstance(writer, RegistrationWriter):
        durations.append(run_whole(writer, 1))
        writer.learn(1)
        n = 2
        durations.append(run_whole(writer, n))
        writer.learn(n)
    else:
        durations.append(run_whole(writer, n))
    counts = {"old": 0, "new": 0, "part": 0, "finished": 0}
    rounds = 0
    started = time.monotonic()
    # --kills counts the rounds whose writer was killed, not those that ended first.
    while (kills and rounds - counts["finished"] < kills) or (not kills and time.monotonic() - started < seconds):
        rounds += 1
        old, n = n, n + 1
        delay = rng.uniform(0, 1.2 * statistics.median(durations))
        child = subprocess.Popen(writer.command(n), env=writer.env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            child.wait(timeout=delay)
        except subprocess.TimeoutExpired:
            child.send_signal(signal.SIGKILL)
        code = child.wait()
        try:
            got = writer.state(old, n)
        except (Failure, OSError, ValueError, EOFError) as e:
            raise Failure("round %d, killed after %.1f ms: %s" % (rounds, delay * 1000, e))
        if code == 0 and got != "new":
            raise Failure("round %d: the writer finished but the target is %s" % (rounds, got))
        counts[got] += 1
        counts["finished"] += code == 0
        # The next writer runs whole and must leave nothing else behind. After
        # a kill that left the old version it writes the killed one again, so
        # that registering and unregistering keep taking turns.
        if got != "old":
            old, n = n, n + 1
        durations.append(run_whole(writer, n))
        if writer.state(old, n) != "new":
            raise Failure("round %d: the next writer's version is not there whole" % rounds)
        left = writer.leftovers()
        if left:
            raise Failure("round %d: left behind after the next writer: %s" % (rounds, left))
    return rounds, counts, statistics.median(durations)


def concurrent(kind, bin_dir, work, writers, rounds):
    """writers processes at once, each writing 10 keys of its own into one
    file, rounds times: the keys lost."""
    lost = 0
    for r in range(rounds):
        folder = os.path.join(work, "%s-%d" % (kind, r))
        os.makedirs(folder)
        target = os.path.join(folder, "registry.reg" if kind == "registry-keys" else "kill.ini")
        children = [subprocess.Popen([os.path.join(bin_dir, "lyra-kill-writer"), kind, target, str(w)],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for w in range(writers)]
        if any(c.wait() != 0 for c in children):
            raise Failure("a %s writer failed" % kind)
        with open(target, "rb") as f:
            text = f.read().decode("utf-8")
        for w in range(writers):
            for i in range(10):
                pattern = ('"W%d-%d"=dword:%08x' % (w, i, w)) if kind == "registry-keys" else ("W%d-%d=%d" % (w, i, w))
                if pattern not in text:
                    lost += 1
        shutil.rmtree(folder)
    return lost


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--kills", type=int, default=0, help="kills per writer")
    parser.add_argument("--seconds", type=float, default=2.0, help="seconds per writer when --kills is 0")
    parser.add_argument("--writers", default=",".join(WRITERS), help="comma-separated: " + ", ".join(WRITERS))
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--work", default=None, help="folder for the targets (default: a new temporary one)")
    parser.add_argument("--concurrent", type=int, default=0, metavar="ROUNDS",
                        help="instead of kills: 16 registry and 16 INI writers at once, ROUNDS times")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="lyra-kill-", dir=args.work)
    status = 0
    print("seed %d" % seed)
    try:
        if args.concurrent:
            for kind in ("registry-keys", "ini-keys"):
                try:
                    lost = concurrent(kind, os.path.abspath(args.bin), work, 16, args.concurrent)
                    print("%-13s 16 writers x %d rounds: %d of %d keys lost"
                          % (kind, args.concurrent, lost, 16 * 10 * args.concurrent))
                    status = status or (lost != 0)
                except Failure as e:
                    status = 1
                    print("%-13s FAILED: %s" % (kind, e))
            return status
        for name in args.writers.split(","):
            try:
                rounds, counts, median = campaign(name, os.path.abspath(args.bin), work, args.kills, args.seconds,
                                                  rng)
                print("%-17s %5d killed (and %d that ended first): %5d left the old version, %5d the new, "
                      "%5d a whole call's prefix; all whole, nothing left behind (a whole write %.1f ms)"
                      % (name, rounds - counts["finished"], counts["finished"], counts["old"], counts["new"],
                         counts["part"], median * 1000))
            except Failure as e:
                status = 1
                print("%-17s FAILED: %s" % (name, e))
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
