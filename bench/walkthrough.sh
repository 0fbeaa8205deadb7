#!/usr/bin/env bash
# The demo walkthrough as a whole process, headless, with snapshots (--dump) and
# without, each the median of repeated runs (hyperfine, from Debian).
#   [DEMO=FOLDER] bench/walkthrough.sh [PATH/TO/course] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${DEMO:-courses/demo}"  # another demo folder, e.g. an older checkout's
course="${1:-build/course}"
runs="${2:-30}"
dump="$(mktemp -d)"
json="$(mktemp)"
trap 'rm -rf "$dump" "$json"' EXIT

run="$course run $demo --ui headless --keys $demo/walkthrough.keys"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$json" \
  --prepare "rm -rf $dump/snapshots" \
  --command-name "with snapshots" "$run --dump $dump/snapshots" \
  --command-name "without snapshots" "$run" >/dev/null

# hyperfine's JSON has one result a command, each with its median in seconds.
grep -oE '"(command|median)": *("[^"]*"|[0-9.e-]+)' "$json" | paste - - |
  sed -E 's/"command": *"([^"]*)"\t"median": *([0-9.e-]+)/\1 \2/' |
  awk '{ median = $NF; $NF = ""; printf "%-20s median %7.1f ms\n", $0, median * 1000 }'
