#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The pages build_pages.sh made, played in headless Chromium (browser_test.mjs).
# Exit 77 (skipped) when there are none because emscripten cannot be installed here.
set -uo pipefail
root="$1"
cd "$root" || exit 1
if [ ! -f build-web/page/showcase.html ]; then
  if ! command -v em++ >/dev/null 2>&1; then
    echo "no browser build (emscripten cannot be installed here): skipped"
    exit 77
  fi
  echo "build-web/page/showcase.html is missing: the browser build failed"
  exit 1
fi
modules="$(scripts/setup-web --modules)" || exit 1
exec node tests/web/browser_test.mjs --modules "$modules" --pages build-web/page --shots build-web/screenshots
