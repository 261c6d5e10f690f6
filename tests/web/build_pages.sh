#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and makes the browser build (build-web/), then runs its compatibility checks in
# Node.js. scripts/setup-web has nothing to do once its cache is built; its first run takes
# minutes. Exit 77 (skipped) only when emscripten cannot be installed here.
set -uo pipefail
root="$1"
cd "$root" || exit 1
scripts/setup-web
rc=$?
if [ "$rc" -eq 77 ]; then
  echo "emscripten cannot be installed here: the browser build is skipped"
  exit 77
fi
[ "$rc" -eq 0 ] || exit "$rc"
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 6 ] && jobs=6
make --no-print-directory web JOBS="$jobs" || exit 1
node --no-experimental-fetch build-web/tests/web/brainory_web_compat_check.js
