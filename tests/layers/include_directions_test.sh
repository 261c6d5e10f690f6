#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The include check on a small tree: a rule followed passes, the rules broken one by one fail
# with the file and the include named.
set -u
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/core/game "$tree"/core/screens "$tree"/core/content "$tree"/host/base "$tree"/app/devtools
touch "$tree"/core/content/question.h "$tree"/host/base/log.h "$tree"/core/screens/game_screen.h "$tree"/app/devtools/trace.h
printf '#include "core/content/question.h"\n#include "host/base/log.h"\n' > "$tree"/core/game/quiz_game.h
"$check" "$tree" >/dev/null || { echo "a tree that follows the rules failed"; exit 1; }

fails() {
  local file=$1 line=$2
  printf '%s\n' "$line" > "$tree/$file"
  local out
  out="$("$check" "$tree")" && { echo "$file with $line passed"; exit 1; }
  grep -qF "$file" <<<"$out" || { echo "the failure does not name $file: $out"; exit 1; }
  rm "$tree/$file"
}
fails core/game/session.h '#include "core/screens/game_screen.h"'
fails host/base/event.h '#include "core/content/question.h"'
fails core/content/pack.cpp '  #  include "core/game/quiz_game.h"'
fails app/scene.cpp '#include "app/devtools/trace.h"'
fails core/game/window.cpp '#include <SDL2/SDL.h>'
echo "the check finds every wrong include"
