#!/usr/bin/env python3
"""Download speed and memory of the download manager against the demo portal on loopback.

Starts the demo portal (no media needed: it generates the bodies) and measures, with the same
velmo-tool download the player's manager runs:
  1. a SIZE_MB file through the ranged path, against curl fetching it in one stream;
  2. the same with the portal's per-connection limit on (RATE MB/s), against curl under that limit;
  3. the resident memory of velmo-tool while it downloads a BIG_MB file (its growth over the
     memory it had when the download began).
Every download is compared byte for byte with curl's copy (or checked for its size).

Times are medians of RUNS runs, curl and velmo-tool taking turns.

    bench/download_speed.py [--build build] [--size-mb 200] [--rate-mb 40] [--big-mb 1024] [--runs 5]
"""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def start_portal(build, data_dir):
    env_file = os.path.join(data_dir, "portal.env")
    portal = subprocess.Popen([os.path.join(build, "tools/demo_portal/velmo-demo-portal"), "--data-dir", data_dir,
                               "--http-port", "0", "--https-port", "0", "--no-media", "--env-file", env_file],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(env_file) and os.path.getsize(env_file) > 0:
            break
        time.sleep(0.05)
    env = dict(line.strip().split("=", 1) for line in open(env_file) if "=" in line)
    return portal, env["VELMO_PORTAL_HTTP_BASE"]


def timed(command, env=None):
    os.sync()  # the previous run's files are written out first, not during this one
    started = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, env=env)
    return time.monotonic() - started


def curl(url, out):
    return timed(["curl", "-sS", "-o", out, url])


def velmo(tool, url, folder):
    shutil.rmtree(folder, ignore_errors=True)
    seconds = timed([tool, "download", url, "--dir", folder])
    return seconds, os.path.join(folder, os.path.basename(url))


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def memory_growth_mb(tool, url, folder):
    """Peak resident memory over the memory at the first progress line, in MB."""
    shutil.rmtree(folder, ignore_errors=True)
    process = subprocess.Popen([tool, "download", url, "--dir", folder], stdout=subprocess.PIPE, text=True)
    samples = []
    stop = threading.Event()

    def sample():
        while not stop.is_set():
            kb = resident_kb(process.pid)
            if kb:
                samples.append(kb)
            time.sleep(0.02)

    baseline = None
    sampler = threading.Thread(target=sample)
    sampler.start()
    for line in process.stdout:
        if baseline is None and '"downloading"' in line:
            baseline = resident_kb(process.pid)
    process.wait()
    stop.set()
    sampler.join()
    if process.returncode != 0:
        sys.exit("velmo-tool download failed")
    return (max(samples) - baseline) / 1024, baseline / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--size-mb", type=int, default=200)
    parser.add_argument("--rate-mb", type=int, default=40)
    parser.add_argument("--big-mb", type=int, default=1024)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    tool = os.path.join(args.build, "tools/velmo_tool/velmo-tool")
    work = tempfile.mkdtemp(prefix="velmo-download-bench-")
    portal, base = start_portal(args.build, os.path.join(work, "portal"))
    try:
        size = args.size_mb * 1024 * 1024
        plain = f"{base}/test/dl/-/blob/{size}.bin"
        limited = f"{base}/test/dl/rate{args.rate_mb * 1_000_000}/blob/{size}.bin"
        reference = os.path.join(work, "curl.bin")

        def compare(url, folder):
            curl_times, our_times = [], []
            for _ in range(args.runs):
                curl_times.append(curl(url, reference))
                seconds, path = velmo(tool, url, folder)
                our_times.append(seconds)
                if not filecmp.cmp(reference, path, shallow=False):
                    sys.exit(f"the download of {url} differs from curl's")
                shutil.rmtree(folder)
            return statistics.median(curl_times), statistics.median(our_times)

        curl_plain, ours_plain = compare(plain, os.path.join(work, "plain"))
        curl_limited, ours_limited = compare(limited, os.path.join(work, "limited"))
        os.remove(reference)

        big = args.big_mb * 1024 * 1024
        growth, baseline = memory_growth_mb(tool, f"{base}/test/dl/-/blob/{big}.bin", os.path.join(work, "big"))
        if os.path.getsize(os.path.join(work, "big", f"{big}.bin")) != big:
            sys.exit("the big download has the wrong size")

        print(f"{args.size_mb} MB, one stream (curl):       {curl_plain:6.2f} s  {args.size_mb / curl_plain:7.1f} MB/s")
        print(f"{args.size_mb} MB, velmo-tool download:     {ours_plain:6.2f} s  {args.size_mb / ours_plain:7.1f} MB/s"
              f"  ({curl_plain / ours_plain:.2f}x curl)")
        print(f"limited to {args.rate_mb} MB/s per connection:")
        print(f"  one stream (curl):                {curl_limited:6.2f} s")
        print(f"  velmo-tool download:              {ours_limited:6.2f} s  ({curl_limited / ours_limited:.2f}x curl)")
        print(f"{args.big_mb} MB download: resident memory {baseline:.1f} MB at its start, grew by {growth:.1f} MB")
    finally:
        portal.terminate()
        portal.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
