#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when an #include points the wrong way between the source tree's layers: each folder
# (or file) below may include only the folders it names, and itself. A file belongs to the
# longest one it lies in. tests/, bench/ and fuzz/ may include anything.
# usage: include_directions.sh SOURCE_DIR
set -u
cd "${1:-.}" || exit 2

# folder: the folders it may include
rules="
host/base: host/base
host/scene: host/base
host/headless: host/base host/scene
host/sdl: host/base host/scene
host/showcase: host/base host/scene host/sdl
platform: host platform
core/formats: host/base host/scene
core/services: host/base host/scene
core/content: host core/formats core/services
core/net: host core/formats core/services core/content
core/multiplayer/messages: host core/formats
core/game: host core/formats core/services core/content core/net core/multiplayer/messages
core/multiplayer: host core/formats core/services core/content core/net core/multiplayer/messages core/game
core/ui: host core/services
core/screens: host core/formats core/services core/content core/net core/game core/multiplayer core/ui
app: host platform core
app/devtools: host platform core app
app/main.cpp: host platform core app
tools: host core/formats core/services core/content core/game
servers: host core/formats core/services core/content core/net core/multiplayer/messages core/game
"

folders=$(printf '%s\n' "$rules" | sed -n 's/^\([^:]*\):.*/\1/p')

# The folder a path belongs to: the longest rule folder it lies in.
owner() {
  local path=$1 best=""
  for f in $folders; do
    case "$path" in
      "$f" | "$f"/*) [ ${#f} -gt ${#best} ] && best=$f ;;
    esac
  done
  printf '%s' "$best"
}

allowed() {
  local from=$1 target=$2 a
  [ "$from" = "$target" ] && return 0
  # A folder's own subfolders belong to it unless they are layers of their own.
  case "$target" in "$from"/*) [ "$(owner "$target/x")" = "$target" ] || return 0 ;; esac
  for a in $(printf '%s\n' "$rules" | sed -n "s|^$from: ||p"); do
    case "$target" in "$a" | "$a"/*) return 0 ;; esac
  done
  return 1
}

bad=0
while IFS= read -r file; do
  from=$(owner "$file")
  [ -n "$from" ] || continue
  while IFS= read -r inc; do
    target=$(owner "$inc")
    [ -n "$target" ] || continue
    if ! allowed "$from" "$target"; then
      echo "$file includes $inc: $from may not include $target"
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  # Only the window's backend speaks to SDL.
  if [ "$from" != host/sdl ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<SDL' "$file"; then
    echo "$file includes SDL: only host/sdl may"
    bad=1
  fi
done < <(git ls-files -- host platform core app tools servers 2>/dev/null | grep -E '\.(h|hpp|cpp|cc)$' ||
         find host platform core app tools servers \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null)

[ $bad = 0 ] && echo "every include points down the layers"
exit $bad
