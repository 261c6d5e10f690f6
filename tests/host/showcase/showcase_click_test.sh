#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Opens the showcase in a window on a virtual display, clicks its button with xdotool and
# checks that the status text changed. Exit 77 (skipped) only when xvfb-run is missing.
set -u
showcase="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped"; exit 77; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

xvfb-run -a -s "-screen 0 720x1080x24" bash -c '
  showcase="$1"; out="$2"
  "$showcase" --no-audio --frames=3600 >"$out" 2>&1 &
  pid=$!
  for _ in $(seq 150); do grep -q "^button at" "$out" && break; sleep 0.1; done
  wid="$(xdotool search --sync --onlyvisible --name "^Brainory$" | head -1)"
  read -r x y < <(grep "^button at" "$out" | head -1 | cut -d" " -f3,4)
  sleep 0.3
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  for _ in $(seq 100); do grep -q "^text: " "$out" && break; sleep 0.1; done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 0
' _ "$showcase" "$out"

cat "$out"
grep -q "^text: Нажато раз: 1$" "$out" || { echo "the click did not change the text"; exit 1; }
echo "the click changed the text"
