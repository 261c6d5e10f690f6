# SPDX-License-Identifier: MIT
# Sourced by the package checks. A reader that exits at its first match (grep -q, head) kills a
# writer that has more to say with SIGPIPE, and under pipefail that fails a correct check: these
# read a command's whole output first, then match it.

# says TEXT COMMAND...: COMMAND succeeds and its output holds TEXT (fixed string).
says() {
  local text=$1 out
  shift
  out=$("$@") || return 1
  grep -qF -- "$text" <<<"$out"
}

# says_like PATTERN COMMAND...: the same with an extended regular expression.
says_like() {
  local pattern=$1 out
  shift
  out=$("$@") || return 1
  grep -qE -- "$pattern" <<<"$out"
}
