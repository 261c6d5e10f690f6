#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The package checks' output matchers under pipefail, against a program that writes its text in
# two writes with a pause between them, as the game's --help does.
set -uo pipefail
. "$1"
status=0
expect() {  # WANT(0|1) WHAT COMMAND...
  local want=$1 what=$2 got=0
  shift 2
  "$@" || got=1
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what (exit $got, expected $want)"
    status=1
  fi
}
two_writes() {  # the matched line first, then a pause and a second write of 256 KiB
  echo "--settings TEXT=/usr/share/brainory/settings.json"
  sleep 0.3
  head -c 262144 /dev/zero | tr '\0' x
  echo
}
failing() { echo "--settings TEXT=x"; return 3; }

# The fixture shows the fault: an early-exiting reader under pipefail fails on correct output.
if two_writes | grep -qF -- "--settings TEXT="; then
  echo "FAIL: the fixture does not show the fault (grep -q under pipefail passed)"
  status=1
fi
expect 0 "text in the first write, a delayed second" says "--settings TEXT=/usr/share/brainory/settings.json" two_writes
expect 0 "a pattern in the first write" says_like "^--settings TEXT=.*settings\.json$" two_writes
expect 1 "text the output lacks" says "--assets" two_writes
expect 1 "a command that fails, whatever it printed" says "--settings" failing
expect 1 "a pattern of a command that fails" says_like "settings" failing
exit $status
