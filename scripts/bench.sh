#!/bin/bash
# The game's performance figures in one table: the engine's behaviour update, the idle open world,
# a fight in Area 1 at 10, 40, 100 and 200 monsters (frame time and how much faster than real time
# the game runs headless, and frames a second rendered at quality 1 at 540 x 960), physics, the
# start-up frames, and the rendered world at quality 1 and 4 at 540 x 960 on every core and on two.
#
#   scripts/bench.sh [BUILD_DIR]        (default build/release, built with MONSTER_ISLES_BENCH on)
#
# The machine's speed drifts between runs: compare two builds by running this for each, one after
# the other, and read the figures as ratios.
set -euo pipefail

build=${1:-build/release}
bench=$build/bench/monster-isles-bench
game=$build/monster-isles
[ -x "$bench" ] || { echo "no $bench: build with MONSTER_ISLES_BENCH=ON" >&2; exit 1; }
[ -x "$game" ] || { echo "no $game" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}

row() { printf '%-58s %14s\n' "$1" "$2"; }

# ---- Google Benchmark figures, read from its JSON
"$bench" --benchmark_filter='BM_FrameWithBehaviours/10000|BM_WorldFrame$|BM_WorldFrameWithFightingMonsters|BM_PhysicsStep100Bodies|BM_StartUpFrames|BM_RenderFightAtQuality1' \
    --benchmark_min_time=1 --benchmark_format=json >"$tmp/bench.json" 2>/dev/null
python3 - "$tmp/bench.json" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
def row(label, value):
    print(f"{label:<58} {value:>14}")
for name, b in runs.items():
    if name.startswith("BM_FrameWithBehaviours/10000"):
        row("behaviour update, per behaviour (10,000)", f"{ms(b) * 1e6 / 10000:.2f} ns")
    elif name == "BM_WorldFrame":
        row("idle open world, headless frame", f"{ms(b):.3f} ms")
        row("idle open world, times real time", f"{(1000 / 60) / ms(b):.0f}x")
    elif name.startswith("BM_WorldFrameWithFightingMonsters/"):
        n = name.split("/")[1]
        row(f"fight in Area 1, {n} monsters, headless frame", f"{ms(b):.3f} ms")
        row(f"fight in Area 1, {n} monsters, times real time", f"{(1000 / 60) / ms(b):.0f}x")
    elif name.startswith("BM_RenderFightAtQuality1/"):
        n = name.split("/")[1]
        row(f"fight in Area 1, {n} monsters, rendered at quality 1", f"{1000 / ms(b):.1f} fps")
    elif name.startswith("BM_PhysicsStep100Bodies/"):
        row(f"physics step, 100 bodies, {name.split('/')[1]} triggers", f"{ms(b) * 1000:.0f} us")
    elif name.startswith("BM_StartUpFrames"):
        how = "rendered" if name.startswith("BM_StartUpFramesRendered") else "headless"
        row(f"start-up {how}, first frame", f"{b['first_ms']:.1f} ms")
        row(f"start-up {how}, dearest frame after the first", f"{b['worst_ms']:.1f} ms")
        row(f"start-up {how}, its frame number", f"{b['worst_frame']:.0f}")
        row(f"start-up {how}, second dearest frame", f"{b['second_ms']:.1f} ms")
        row(f"start-up {how}, most game-thread time in a frame", f"{b['worst_cpu_ms']:.1f} ms")
        row(f"start-up {how}, frames over 50 ms after the first", f"{b['over_50ms']:.0f}")
PY

# ---- the rendered world: the same start twice, once with five more seconds; the difference is the
# cost of those 300 frames.
render_fps() {  # quality, then the command prefix (taskset and the like)
    local q=$1
    shift
    local t=()
    for extra in 0 5; do
        printf 'seconds 7\npref set int Quality %s\ncall Setting.LoadQualitySetting\nseconds 1\nseconds %s\nquit\n' \
            "$q" "$extra" >"$tmp/render.txt"
        rm -rf "$tmp/data"
        local start end
        start=$(date +%s.%N)
        "$@" "$game" --data-dir "$tmp/data" --seed 7 --script "$tmp/render.txt" >/dev/null 2>&1
        end=$(date +%s.%N)
        t+=("$start" "$end")
    done
    python3 -c 'import sys; a = [float(x) for x in sys.argv[1:]]; print(f"{300 / ((a[3] - a[2]) - (a[1] - a[0])):.1f}")' "${t[@]}"
}
cores=$(nproc)
row "rendered world, quality 4, $cores cores" "$(render_fps 4 env) fps"
row "rendered world, quality 1, $cores cores" "$(render_fps 1 env) fps"
row "rendered world, quality 4, 2 cores" "$(render_fps 4 env LP_NUM_THREADS=2 taskset -c 0,1) fps"
row "rendered world, quality 1, 2 cores" "$(render_fps 1 env LP_NUM_THREADS=2 taskset -c 0,1) fps"
