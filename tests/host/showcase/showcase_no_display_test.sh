#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With no display to open a window on, the window program says so and exits with an error
# instead of drawing nowhere for ever; --offscreen still runs.
set -u
showcase="$1"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$showcase" --no-audio >"$out" 2>&1
rc=$?
cat "$out"
[ "$rc" -ne 124 ] || { echo "still running after 30 s"; exit 1; }
[ "$rc" -ne 0 ] || { echo "exited 0 without a display"; exit 1; }
grep -q -- "--offscreen" "$out" || { echo "did not say how to run without a display"; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$showcase" --offscreen --frames=2 >"$out" 2>&1 \
  || { cat "$out"; echo "--offscreen failed without a display"; exit 1; }
echo "no display: refused with a hint; offscreen: ran"
