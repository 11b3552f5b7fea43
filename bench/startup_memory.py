#!/usr/bin/env python3
"""Start-up time to the first frame and idle memory of the player.

Starts build/host/VelmoPlayer RUNS times under the X display in $DISPLAY (or a private Xvfb),
each with a fresh data folder holding two saved playlists and the accepted agreement, and measures
from the moment the process is started until the player logs its first drawn frame. After the
last run it leaves the player idle for IDLE seconds and reads its resident memory (VmRSS).

    bench/startup_memory.py [--build build] [--runs 7] [--idle 5]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    display = ":97"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1300x740x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return xvfb, display


def prepared_data_dir():
    folder = tempfile.mkdtemp(prefix="velmo-startup-")
    playlists = [json.dumps({"url": "http://127.0.0.1:9/a.m3u", "name": "News"}),
                 json.dumps({"url": "http://127.0.0.1:9/b.m3u", "name": "Films"})]
    with open(os.path.join(folder, "preferences.json"), "w") as f:
        json.dump({"watchlist_agreement_accepted": True, "velmo_saved_playlists_v2": playlists}, f)
    return folder


def one_run(player, env, keep_running=False):
    data_dir = prepared_data_dir()
    run_env = dict(env, VELMO_DATA_DIR=data_dir, QT_LOGGING_RULES="velmo.startup.info=true")
    started = time.monotonic()
    process = subprocess.Popen([player], env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = None
    for line in process.stderr:
        if "first frame" in line:
            elapsed = time.monotonic() - started
            break
    if elapsed is None:
        process.wait()
        sys.exit(f"the player ended (status {process.returncode}) before drawing a frame")
    if keep_running:
        return elapsed, process, data_dir
    process.terminate()
    process.wait()
    shutil.rmtree(data_dir, ignore_errors=True)
    return elapsed, None, None


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle", type=float, default=5)
    args = parser.parse_args()

    player = os.path.join(args.build, "host", "VelmoPlayer")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    xvfb = None
    if "DISPLAY" not in env:
        xvfb, env["DISPLAY"] = start_xvfb()
    try:
        one_run(player, env)  # warms the file cache, as any second start of the day would be
        times = [one_run(player, env)[0] for _ in range(args.runs - 1)]
        last, process, data_dir = one_run(player, env, keep_running=True)
        times.append(last)
        time.sleep(args.idle)
        rss = resident_mb(process.pid)
        process.terminate()
        process.wait()
        shutil.rmtree(data_dir, ignore_errors=True)
    finally:
        if xvfb:
            xvfb.terminate()

    print(f"start-up to first frame over {len(times)} runs: median {statistics.median(times) * 1000:.0f} ms, "
          f"min {min(times) * 1000:.0f} ms, max {max(times) * 1000:.0f} ms (target 1000 ms)")
    print(f"resident memory after {args.idle:g} s idle on the home screen: {rss:.1f} MB (target 150 MB)")


if __name__ == "__main__":
    main()
