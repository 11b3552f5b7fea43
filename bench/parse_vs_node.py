#!/usr/bin/env python3
"""Whole-process comparison of `velmo-tool parse FILE --count` with the JavaScript parser
iptv-playlist-parser run by Node on the same file, the two run alternately.

Usage: parse_vs_node.py VELMO_TOOL [ENTRIES] [RUNS]
Prints the median wall time of each, the ratio and velmo-tool's peak memory, and whether the
targets (at most 0.25 s, at least 15 times faster, peak memory at most twice the file) are met.
"""
import os
import statistics
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
tool = sys.argv[1]
entries = int(sys.argv[2]) if len(sys.argv) > 2 else 300000
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7

playlist = os.environ.get("VELMO_BENCH_M3U") or f"/tmp/velmo-bench-{entries}.m3u"
if not os.path.exists(playlist):
    generator = os.path.join(here, "generators", "gen_m3u.py")
    subprocess.run([sys.executable, generator, str(entries), playlist], check=True)

node_dir = os.path.join(here, "node")
if not os.path.isdir(os.path.join(node_dir, "node_modules", "iptv-playlist-parser")):
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--silent"], cwd=node_dir, check=True)


def run(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return elapsed, usage.ru_maxrss * 1024, int(output.strip())


velmo_command = [tool, "parse", playlist, "--count"]
node_command = ["node", os.path.join(node_dir, "count.js"), playlist]
velmo_times, node_times, velmo_peaks = [], [], []
for _ in range(runs):
    t, peak, count_velmo = run(velmo_command)
    velmo_times.append(t)
    velmo_peaks.append(peak)
    t, _, count_node = run(node_command)
    node_times.append(t)

size = os.path.getsize(playlist)
velmo = statistics.median(velmo_times)
node = statistics.median(node_times)
peak = max(velmo_peaks)
print(f"playlist: {playlist} ({size / 1e6:.1f} MB, {count_velmo} entries; node counted {count_node})")
print(f"velmo-tool parse --count: median {velmo * 1000:.0f} ms over {runs} runs")
print(f"iptv-playlist-parser (node): median {node * 1000:.0f} ms over {runs} runs")
print(f"speed-up: {node / velmo:.1f}x")
print(f"velmo-tool peak memory: {peak / 1e6:.1f} MB ({peak / size:.2f}x the file)")
met = velmo <= 0.25 and node / velmo >= 15 and peak <= 2 * size
print("targets met" if met else "targets NOT met")
sys.exit(0 if met else 1)
