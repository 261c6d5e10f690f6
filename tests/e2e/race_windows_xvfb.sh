#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two game windows race each other on a virtual display, over the relay and the backend on free
# loopback ports: each starts a race from its main page and answers by script; both must end
# together with the same ranking, and each writes pictures of its window at the first wait and
# at the end (kept in $BRAINORY_RACE_SHOTS when that names a folder).
# race_windows_xvfb.sh GAME RELAY BACKEND. Exit 77 (skipped) only when xvfb-run is missing.
set -u
game="$1"
relay="$2"
backend="$3"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped"; exit 77; }
work="$(mktemp -d)"
pids=()
windows=""
cleanup() {
  # The games quit by themselves after the race; the display and all in it go with its group.
  if [ -n "$windows" ]; then
    for _ in $(seq 50); do kill -0 "$windows" 2>/dev/null || break; sleep 0.1; done
    kill -- -"$windows" 2>/dev/null
  fi
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The first line of a file that matches, within 30 s.
await() {
  for _ in $(seq 300); do
    grep -m1 -E "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

"$relay" --relay_port=0 --relay_stats_seconds=0 >"$work/relay.out" 2>&1 &
pids+=($!)
"$backend" --backend_port=0 --backend_database="$work/backend.sqlite" >"$work/backend.out" 2>&1 &
pids+=($!)
relay_port="$(await "$work/relay.out" 'relay listening on ' | sed 's/.*://')" || { echo "the relay did not start"; exit 1; }
backend_url="$(await "$work/backend.out" 'listening on http://' | sed 's/.*listening on //')" || { echo "the backend did not start"; exit 1; }

# A group of its own (a background job of a script is no group leader, so setsid does not fork).
setsid xvfb-run -a -s "-screen 0 1120x1000x24" bash -c '
  game="$1"; work="$2"; relay_port="$3"; backend_url="$4"
  run() {
    "$game" --no-audio --width=540 --height=960 --race-status --quit-after-race=2 --race-answers="$2" \
      --race-shots="$work/$1" --relay_port="$relay_port" --backend_url="$backend_url" \
      --persistent_folder="$work/$1-data" >"$work/$1.out" 2>"$work/$1.err" &
  }
  run a R1500,W2100,R1200,R2600,W1700,R900
  sleep 0.5
  run b R2200,R1300,W1800,R1000,R2400,W1400
  wait
' _ "$game" "$work" "$relay_port" "$backend_url" &
windows=$!

ok=1
for side in a b; do
  for _ in $(seq 900); do
    grep -q "^race shot .*-end.png" "$work/$side.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q "^race shot .*-end.png" "$work/$side.out" || { echo "window $side did not reach the end"; ok=0; }
done
for side in a b; do
  echo "window $side:"
  grep -E "^race (assigned|start|wait|go|over|saved|shot)" "$work/$side.out" | sed "s/^/  /"
done
[ "$ok" = 1 ] || exit 1
over_a="$(grep -m1 '^race over ' "$work/a.out")"
over_b="$(grep -m1 '^race over ' "$work/b.out")"
[ "$over_a" = "$over_b" ] || { echo "the rankings differ: $over_a / $over_b"; exit 1; }
case "$over_a" in "race over COMPLETE "*) ;; *) echo "the race did not complete: $over_a"; exit 1 ;; esac
for f in a-mid a-end b-mid b-end; do
  [ -s "$work/$f.png" ] || { echo "no picture $f.png"; exit 1; }
done
if [ -n "${BRAINORY_RACE_SHOTS:-}" ]; then
  mkdir -p "$BRAINORY_RACE_SHOTS" && cp "$work"/a-mid.png "$work"/a-end.png "$work"/b-mid.png "$work"/b-end.png "$BRAINORY_RACE_SHOTS"/
fi
echo "two windows raced to the end together ($over_a)"
