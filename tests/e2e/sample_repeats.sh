#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A sample screen draws the same picture every time (the package's screenshots come from them):
# the same questions, answers and marks, run after run.
# sample_repeats.sh GAME SCREEN...
set -u
game="$1"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for screen in "$@"; do
  for run in 1 2; do
    "$game" --offscreen --no-audio --screen="$screen" --screenshot="$work/$screen-$run.png" >"$work/$screen-$run.log" 2>&1 \
      || { cat "$work/$screen-$run.log"; echo "the $screen sample failed"; exit 1; }
  done
  cmp -s "$work/$screen-1.png" "$work/$screen-2.png" || { echo "the $screen sample differs between two runs"; exit 1; }
done
echo "the samples repeat: $*"
