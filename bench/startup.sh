#!/usr/bin/env bash
# Start-up of a headless run to its first screen, as a whole process: the demo with an
# empty key script ends at the first page that waits for a key. The median of
# repeated runs (hyperfine), and the shared libraries the run loads.
#   [DEMO=FOLDER] bench/startup.sh [PATH/TO/course] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${DEMO:-courses/demo}"  # another demo folder, e.g. an older checkout's
course="${1:-build/course}"
runs="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
: >"$work/no.keys"

run="$course run $demo --ui headless --keys $work/no.keys"
hyperfine -N --warmup 10 --runs "$runs" --export-json "$work/times.json" "$run" >/dev/null
median=$(grep -oE '"median": *[0-9.e-]+' "$work/times.json" | head -1 | grep -oE '[0-9.e-]+$')
libraries=$(LD_DEBUG=files $run 2>&1 >/dev/null | grep -c 'calling init:' || true)
awk -v m="$median" -v l="$libraries" 'BEGIN { printf "start-up median %.1f ms, %d shared objects initialised\n", m * 1000, l }'
