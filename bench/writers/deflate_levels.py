#!/usr/bin/python3
"""Deflate levels on a written workbook: CPU time against size.

Re-deflates every member of a .xlsx (or .ods) at each level asked for, the way the zip writer
does (blocks of 256 KiB, each with the 32 KiB before it as dictionary, through the same system
zlib), single-threaded, and prints per level the processor time, the deflated size, both against
the last level given, the product CPU x size, and the size against a reference file (the
libxlsxwriter program's output) when one is given. The levels take turns, REPEAT times (default
3); the median processor time is kept.

Usage: bench/writers/deflate_levels.py WORKBOOK [REFERENCE] [LEVELS] [REPEAT]
       (LEVELS default "1 2 3")
"""
import sys
import time
import zipfile
import zlib

BLOCK = 256 * 1024
WINDOW = 32 * 1024


def deflate(data, level):
    size = 0
    for start in range(0, len(data), BLOCK):
        d = zlib.compressobj(level, zlib.DEFLATED, -15, 8, zlib.Z_DEFAULT_STRATEGY,
                             zdict=data[max(0, start - WINDOW):start] if start else b"")
        out = d.compress(data[start:start + BLOCK])
        last = start + BLOCK >= len(data)
        out += d.flush(zlib.Z_FINISH if last else zlib.Z_SYNC_FLUSH)
        size += len(out)
    return size


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    workbook = sys.argv[1]
    reference = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    levels = [int(x) for x in (sys.argv[3] if len(sys.argv) > 3 else "1 2 3").split()]
    with zipfile.ZipFile(workbook) as z:
        members = [z.read(i) for i in z.infolist()]
    raw = sum(len(m) for m in members)
    ref = None
    if reference:
        import os
        ref = os.path.getsize(reference)
    repeat = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    times = {level: [] for level in levels}
    sizes = {}
    for _ in range(repeat):
        for level in levels:
            t = time.process_time()
            sizes[level] = sum(deflate(m, level) for m in members)
            times[level].append(time.process_time() - t)
    rows = [(level, sorted(times[level])[len(times[level]) // 2], sizes[level]) for level in levels]
    base_cpu, base_size = rows[-1][1], rows[-1][2]
    print(f"{raw / 1e6:.1f} MB of XML in {workbook}" +
          (f"; reference file {ref / 1e6:.1f} MB" if ref else ""))
    print(f"{'level':>5} {'cpu s':>7} {'MB':>7} {'cpu/L' + str(levels[-1]):>8} "
          f"{'size/L' + str(levels[-1]):>9} {'cpu*size':>9} {'size/ref':>9}")
    for level, cpu, size in rows:
        print(f"{level:>5} {cpu:7.2f} {size / 1e6:7.1f} {cpu / base_cpu:8.2f} "
              f"{size / base_size:9.3f} {cpu * size / (base_cpu * base_size):9.3f} "
              f"{(f'{size / ref:9.3f}') if ref else '':>9}")


if __name__ == "__main__":
    main()
