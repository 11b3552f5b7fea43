#!/usr/bin/env python3
"""Reading a large XMLTV guide: velmo-tool guide as a whole process, plain and gzip.

Writes the guide with bench/generators/gen_xmltv.py (its defaults: 2000 channels, 7 days,
672,000 programmes, about 218 MB) and a gzip copy (gzip -6), then times, in turns:
  - velmo-tool guide FILE --now TIME on the plain file and on the gzip file,
  - the anchors: xmllint --stream --noout on the plain file (libxml2-utils), and zcat of the gzip file,
and the peak resident memory of each velmo-tool run. Medians of RUNS runs.

    bench/guide_speed.py [--build build] [--runs 5] [--now 2026-12-17T12:10:00Z] [--keep DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command, stdin=None):
    """Wall seconds and peak resident memory (MB) of one process."""
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stdin=stdin)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed")
    return seconds, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--now", default="2026-12-17T12:10:00Z")
    parser.add_argument("--keep", help="folder for the generated guides (kept for the next run)")
    args = parser.parse_args()
    tool = os.path.join(args.build, "tools/velmo_tool/velmo-tool")
    folder = args.keep or tempfile.mkdtemp(prefix="velmo-guide-bench-")
    os.makedirs(folder, exist_ok=True)
    plain = os.path.join(folder, "guide.xml")
    packed = plain + ".gz"
    try:
        if not os.path.exists(plain):
            subprocess.run([sys.executable, os.path.join(HERE, "generators/gen_xmltv.py"), plain], check=True)
        if not os.path.exists(packed):
            with open(packed, "wb") as out:
                subprocess.run(["gzip", "-6", "-c", plain], stdout=out, check=True)

        measures = {"plain": [], "gzip": [], "xmllint": [], "zcat": []}
        memory = {"plain": [], "gzip": []}
        have_xmllint = shutil.which("xmllint") is not None
        for _ in range(args.runs):
            for name, path in (("plain", plain), ("gzip", packed)):
                seconds, peak = run([tool, "guide", path, "--now", args.now])
                measures[name].append(seconds)
                memory[name].append(peak)
            if have_xmllint:
                measures["xmllint"].append(run(["xmllint", "--stream", "--noout", plain])[0])
            measures["zcat"].append(run(["zcat", packed])[0])

        size = os.path.getsize(plain) / 1e6
        print(f"guide: {size:.0f} MB plain, {os.path.getsize(packed) / 1e6:.0f} MB gzip; medians of {args.runs}")
        print(f"  velmo-tool guide, plain:  {statistics.median(measures['plain']):5.2f} s   peak {max(memory['plain']):5.1f} MB")
        print(f"  velmo-tool guide, gzip:   {statistics.median(measures['gzip']):5.2f} s   peak {max(memory['gzip']):5.1f} MB")
        if have_xmllint:
            xmllint = statistics.median(measures["xmllint"])
            print(f"  xmllint --stream --noout: {xmllint:5.2f} s   "
                  f"({xmllint / statistics.median(measures['plain']):.1f}x the plain read)")
        else:
            print("  xmllint: not installed (libxml2-utils)")
        print(f"  zcat:                     {statistics.median(measures['zcat']):5.2f} s")
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
