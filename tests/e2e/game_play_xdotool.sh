#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays a short game in the real window on a virtual display with xdotool, by mouse or by keys:
# main page -> categories -> the first category -> its first level, then every question
# answered with the first answer (a click, or the key 1), each waiting explanation closed
# ("Дальше" clicked, or Enter), until the game is over; then the game-over frame's "Ещё раз"
# (a click) or Enter starts the next game.
# game_play_xdotool.sh GAME mouse|keys. Exit 77 (skipped) only when xvfb-run or xdotool is missing.
set -u
game="$1"
mode="$2"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is missing: skipped"; exit 77; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is missing: skipped"; exit 77; }
out="$(mktemp)"
data="$(mktemp -d)"
trap 'rm -rf "$out" "$data"' EXIT

BRAINORY_PERSISTENT_FOLDER="$data" xvfb-run -a -s "-screen 0 720x1080x24" bash -c '
  game="$1"; out="$2"; mode="$3"
  "$game" --no-audio --trace --frames=12000 >"$out" 2>/dev/null &
  pid=$!
  seen=0
  line=""
  # The next line after the last one taken that matches, within 20 s, into $line.
  next() {
    for _ in $(seq 200); do
      local hit
      hit="$(grep -n -E "$1" "$out" | awk -F: -v s="$seen" "\$1 > s { print; exit }")"
      if [ -n "$hit" ]; then seen="${hit%%:*}"; line="${hit#*:}"; return 0; fi
      sleep 0.1
    done
    return 1
  }
  # Clicks the first button after the last line taken whose path matches.
  click() {
    local x y
    read -r x y < <(tail -n "+$((seen + 1))" "$out" | grep -m1 -E "^button $1" | sed "s/.* at //")
    [ -n "${x:-}" ] || { echo "no button $1" >&2; return 1; }
    xdotool mousemove --window "$wid" "$x" "$y" click 1
  }
  next "^screen Screen_Main$" || { kill "$pid"; exit 1; }
  wid="$(xdotool search --sync --onlyvisible --name "^Brainory$" | head -1)"
  sleep 0.3
  ok=1
  { click "Screen_Main/Menu/Play " && next "^screen Screen_CatSelect$" &&
    click "Screen_CatSelect/Cells/Category " && next "^screen Screen_LevelSelect$" &&
    click "Screen_LevelSelect/Cells/Level " && next "^screen Screen_Game$"; } || ok=0
  # Keys go to the window under the pointer.
  [ "$mode" = keys ] && xdotool mousemove --window "$wid" 20 400
  while [ "$ok" = 1 ]; do
    next "^(round [0-9]+/[0-9]+|card|gameover [A-Z]+)$" || { ok=0; break; }
    case "$line" in
      round*) if [ "$mode" = keys ]; then xdotool key 1; else click "Screen_Game/(Pictures|Texts)/Answers/Answer " || ok=0; fi ;;
      card) if [ "$mode" = keys ]; then xdotool key Return; else click "Screen_Game/Explanation/Card/Next" || ok=0; fi ;;
      gameover*) break ;;
    esac
  done
  if [ "$ok" = 1 ]; then
    if [ "$mode" = keys ]; then xdotool key Return; else click "Screen_Game/GameOver/Panel/Buttons/Repeat" || ok=0; fi
    next "^round 1/" || ok=0
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  [ "$ok" = 1 ]
' _ "$game" "$out" "$mode"
status=$?

grep -E "^(screen |round |card$|gameover )" "$out" | sed "s/^/  /"
grep -q "^gameover " "$out" || { echo "the $mode game did not reach its end"; exit 1; }
[ "$status" = 0 ] || { echo "the $mode game did not go on after its end"; exit 1; }
echo "a game by $mode reached its end ($(grep -m1 '^gameover ' "$out")) and the next one began"
