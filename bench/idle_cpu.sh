#!/usr/bin/env bash
# Idle CPU of the learner's window. Runs courses in a window on a private Xvfb, leaves
# each waiting for a key and prints the CPU time the process used meanwhile, from
# /proc/PID/stat (utime + stime, in clock ticks) and, finer, from the scheduler's run
# time of each of its threads (/proc/PID/task/*/schedstat, nanoseconds).
#   1. the sign-on's name field (hosts/window/tests/fixtures/sign_on): the program
#      waits in a key read; the cursor blinks;
#   2. the continue prompt of the same course: the page-advance wait polls the
#      keyboard again and again;
#   3. the objection worksheet's entry field (bench/idle/worksheet): the field's mark
#      blinks every 50 polls of the keyboard;
#   4. the crossword's answer loop (bench/idle/crossword): it polls for A, D or Space.
# Usage: bench/idle_cpu.sh [COURSE_BINARY [SECONDS]]   (defaults: build/course, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
course=$(realpath "${1:-build/course}")
seconds=${2:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle_cpu: $tool is not installed (scripts/install-deps)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb takes a free display and writes its number to standard output when ready.
Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy
export XDG_STATE_HOME=$work/state  # no progress of an earlier run is offered back

# Starts a course in a window and gives it the keyboard.
start() {
  (cd "$work" && exec "$course" run --ui window "$1") &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
  xdotool windowfocus --sync "$window"
}
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
run_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{sum += $1} END {print sum}'; }
measure() {
  sleep 3  # let the page settle
  local t0 n0 t1 n1
  t0=$(ticks) n0=$(run_ns)
  sleep "$seconds"
  t1=$(ticks) n1=$(run_ns)
  awk -v what="$1" -v s="$seconds" -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v ns="$((n1 - n0))" 'BEGIN {
    printf "%-46s %2d s: %d ticks (%.2f%% of a core); run time %.1f ms (%.3f%% of a core)\n",
           what, s, t, 100 * t / hz / s, ns / 1e6, 100 * ns / 1e9 / s }'
}

start "$root/hosts/window/tests/fixtures/sign_on"
measure "sign-on field (key read, cursor blinking)"
xdotool type --delay 20 Pat; xdotool key Return
xdotool type --delay 20 Morgan; xdotool key Return
xdotool type --delay 20 fAcme; xdotool key Return
xdotool type --delay 20 pWidgets; xdotool key Return
measure "continue prompt (keyboard polled every 5 ms)"
stop

start "$root/bench/idle/worksheet"
measure "worksheet entry field (mark blinks every 50 polls)"
stop

start "$root/bench/idle/crossword"
measure "crossword answer loop (keyboard polled)"
stop
