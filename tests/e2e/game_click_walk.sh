#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Opens the game in a window on a virtual display and walks it with xdotool clicks:
# main page -> categories -> a category -> a level -> the game screen.
# Exit 77 (skipped) only when xvfb-run is missing.
set -u
game="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped"; exit 77; }
out="$(mktemp)"
data="$(mktemp -d)"
trap 'rm -rf "$out" "$data"' EXIT

BRAINORY_PERSISTENT_FOLDER="$data" xvfb-run -a -s "-screen 0 720x1080x24" bash -c '
  game="$1"; out="$2"
  "$game" --no-audio --trace --frames=3600 >"$out" 2>/dev/null &
  pid=$!
  wait_for() { for _ in $(seq 200); do grep -q "^$1\$" "$out" && return 0; sleep 0.1; done; return 1; }
  click() {  # the first button whose path starts so
    read -r x y < <(grep "^button $1" "$out" | head -1 | sed "s/.* at //")
    [ -n "${x:-}" ] || return 1
    xdotool mousemove --window "$wid" "$x" "$y" click 1
  }
  wait_for "screen Screen_Main" || { kill "$pid"; exit 1; }
  wid="$(xdotool search --sync --onlyvisible --name "^Brainory$" | head -1)"
  sleep 0.3
  click "Screen_Main/Menu/Play " && wait_for "screen Screen_CatSelect" &&
    click "Screen_CatSelect/Cells/Category " && wait_for "screen Screen_LevelSelect" &&
    click "Screen_LevelSelect/Cells/Level " && wait_for "screen Screen_Game"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  exit 0
' _ "$game" "$out"

grep "^screen " "$out"
for s in Screen_Main Screen_CatSelect Screen_LevelSelect Screen_Game; do
  grep -q "^screen $s$" "$out" || { echo "the clicks did not reach $s"; exit 1; }
done
echo "the clicks reached the game screen"
