#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the gzipped man page of one program from its --help, as the package ships it.
#   man_page.sh PROGRAM SECTION NAME VERSION DATE_EPOCH DATA_DIR INCLUDE OUT
# The program runs as the package's would: its default settings file is named under the
# installed DATA_DIR, not the build tree's, and the page's date is the release's.
set -eu
program=$1 section=$2 name=$3 version=$4 epoch=$5 data=$6 include=$7 out=$8
dir=$(dirname "$program")
page=$out.tmp
# Run by name, so the synopsis shows no build path.
PATH=$dir:$PATH BRAINORY_ASSETS_ROOT=$data SOURCE_DATE_EPOCH=$epoch \
  help2man --locale=C.UTF-8 --no-info --section="$section" --name="$name" --version-string="$version" \
  --source="Brainory $version" --include="$include" --output="$page" "$(basename "$program")"
# A list of "item: what it is" lines inside an option's text keeps a line per item.
awk '/^[a-z][a-z0-9]*(\\-[a-z0-9]+)*: / && previous !~ /^\./ { print ".br" } { print; previous = $0 }' "$page" |
  gzip -9n >"$out"
rm -f "$page"
