#!/usr/bin/env python3
"""Reads the stacks the counting allocator wrote (FISH_ALLOC_STACKS=FILE) and prints the most
frequent ones, symbolised with addr2line, and the functions that allocate most counted over
every stack they are in.

    bench/alloc_stacks.py FILE [--top N] [--depth D]
"""
import argparse
import collections
import subprocess

ap = argparse.ArgumentParser()
ap.add_argument("file")
ap.add_argument("--top", type=int, default=25)
ap.add_argument("--depth", type=int, default=12)
args = ap.parse_args()

stacks = []
for line in open(args.file):
    parts = line.split()
    if not parts or parts[0] == "lost":
        continue
    stacks.append((int(parts[0]), parts[1:]))
stacks.sort(key=lambda s: -s[0])

by_module = collections.defaultdict(set)
for _, frames in stacks:
    for f in frames:
        mod, _, off = f.rpartition("+")
        by_module[mod].add(off)
names = {}
for mod, offs in by_module.items():
    if mod in ("?", ""):
        continue
    offs = sorted(offs)
    # A return address points after the call: one byte back names the calling line.
    query = [hex(max(0, int(o, 16) - 1)) for o in offs]
    try:
        out = subprocess.run(["addr2line", "-f", "-C", "-e", mod] + query, capture_output=True, text=True).stdout
    except OSError:
        continue
    lines = out.splitlines()
    for i, off in enumerate(offs):
        fn = lines[2 * i] if 2 * i < len(lines) else "?"
        where = lines[2 * i + 1].rsplit("/", 1)[-1] if 2 * i + 1 < len(lines) else "?"
        names[f"{mod}+{off}"] = f"{fn[:110]} ({where})"

total = sum(c for c, _ in stacks)
print(f"{total} allocations in {len(stacks)} stacks")
skip = ("operator new", "Allocate(", "StackSampler", "backtrace", "std::", "__gnu_cxx", "??")
for count, frames in stacks[: args.top]:
    print(f"\n{count} ({100.0 * count / total:.1f} %)")
    shown = 0
    for f in frames:
        name = names.get(f, f)
        if shown == 0 and any(k in name.split(" (")[0] for k in skip):
            continue
        print("   ", name)
        shown += 1
        if shown >= args.depth:
            break
