#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a build tree, unpacks them into a scratch root and checks what
# a clean machine gets: lintian's verdict, the programs' hardening, the dependencies, the
# copyright, changelog and man pages, the menu entry and its icon, the metadata, the service
# units and their user, and the installed game, relay and backend running on the installed data.
#   check_package.sh BUILD_DIR SCREENSHOT_DIR GAME_IN_THE_BUILD_TREE
set -uo pipefail
build=$1
shots=$2
tree_game=$3
app=com.vornix.brainory
# shellcheck source=output_checks.sh
. "$(dirname "$0")/output_checks.sh"

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog readelf lintian man desktop-file-validate appstreamcli \
  systemd-analyze systemd-sysusers; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/setup installs it)"
    exit 77
  fi
done

# Outside the build tree, so that nothing there can stand in for the installed data.
work=$(mktemp -d "${TMPDIR:-/tmp}/brainory-package-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
step() { echo "== $* ($SECONDS s)"; }

step "packages"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
game_deb=$(ls "$work"/packages/brainory_*.deb)
data_deb=$(ls "$work"/packages/brainory-data_*_all.deb)
servers_deb=$(ls "$work"/packages/brainory-servers_*.deb)
ls -s "$work"/packages/*.deb
root=$work/root
debs=("$game_deb" "$data_deb" "$servers_deb")
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root" || fail "cannot unpack $deb"; done
program_path() {  # PROGRAM: where the packages put it
  local dir
  for dir in usr/games usr/bin; do
    [ -x "$root/$dir/$1" ] && { echo "$root/$dir/$1"; return 0; }
  done
  return 1
}

step "lintian"
# Errors and warnings fail, and so does lintian failing to judge; infos are shown, but none of
# hardening may appear: the programs must carry every flag. The infos expected:
# package-supports-alternative-init-but-no-init.d-script (the units need systemd: credentials,
# a state directory, the sandbox) and spelling-error-in-binary (a log text kept as the game
# writes it, and a fragment of a text the compiler stores in pieces).
lintian_out=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "${debs[@]}" 2>&1)
lintian_status=$?
grep -v "^running with root privileges" <<<"$lintian_out"
[ "$lintian_status" = 0 ] || fail "lintian reports errors or warnings, or could not run (exit $lintian_status)"
grep -E "^I: .*hardening-" <<<"$lintian_out" >/dev/null && fail "lintian reports missing hardening"

step "hardening"
# Each program as dpkg-buildflags builds it: PIE, relro and bind-now, the stack protector and
# fortified calls.
for program in brainory brainory-pack brainory-relay brainory-backend; do
  bin=$(program_path "$program") || { fail "$program is not installed"; continue; }
  header=$(readelf -hldW --dyn-syms "$bin")
  for mark in "Type: +DYN " "FLAGS_1\).*PIE" "\(FLAGS\).*BIND_NOW" "GNU_RELRO" "__stack_chk_fail" "__[a-z]+_chk@"; do
    grep -Eq -- "$mark" <<<"$header" || fail "$program lacks $mark"
  done
done

step "dependencies"
package_names() {  # DEB: the names in its Depends, one a line, alternatives included
  dpkg-deb -f "$1" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$'
}
# Every library a program links must come from a package the program's package depends on.
check_links() {  # DEB PROGRAM...
  local deb=$1 depends
  shift
  echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
  depends=$(package_names "$deb")
  for program in "$@"; do
    local bin links owners sonames=() paths=()
    bin=$(program_path "$program") || { fail "$program is not installed"; continue; }
    links=$(ldd "$bin")
    for soname in $(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      sonames+=("$soname")
      paths+=("$(awk -v so="$soname" '$1 == so { print $3 }' <<<"$links")")
    done
    # One query for all (dpkg is slow to start); a library may be registered under /usr or not.
    owners=$(dpkg -S "${paths[@]}" "${paths[@]/#//usr}" 2>/dev/null)
    for i in "${!sonames[@]}"; do
      local owner
      owner=$(awk -F': ' -v p="${paths[$i]}" '$2 == p || $2 == "/usr" p { print $1; exit }' <<<"$owners")
      owner=${owner%%:*}
      [ -n "$owner" ] || { fail "$program: no package holds ${sonames[$i]}"; continue; }
      grep -Fxq "$owner" <<<"$depends" || fail "$program links ${sonames[$i]} of $owner, which $(basename "$deb") does not depend on"
    done
  done
}
check_links "$game_deb" brainory brainory-pack
check_links "$servers_deb" brainory-relay brainory-backend
# What they depend on is in the archive, so apt can install them on a machine that has none of it.
archive=$(for deb in "$game_deb" "$servers_deb"; do package_names "$deb"; done | grep -v '^brainory' | sort -u)
# shellcheck disable=SC2086
apt-cache show --no-all-versions $archive >/dev/null 2>&1 || fail "not every dependency is in the archive: $archive"

# The game sets its text in the system's DejaVu fonts: the package that holds them is one the
# game depends on, and no package carries a copy.
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  owner=$(dpkg -S "/usr/share/fonts/truetype/dejavu/$font" 2>/dev/null)
  owner=${owner%%:*}
  [ -n "$owner" ] && grep -Fxq "$owner" <<<"$(package_names "$game_deb")" ||
    fail "the game's font $font is not in a package it depends on (${owner:-none})"
done
copies=$(find "$root" -iname "*.ttf" -o -iname "*.otf")
[ -z "$copies" ] || fail "the packages copy fonts: $copies"

step "data"
data=$root/usr/share/brainory
for file in settings.json packInfo.compiled cat.compiled z1.compiled imgPack1.compiled sounds/click.wav; do
  [ -f "$data/$file" ] || fail "the data folder lacks $file"
done
for source in packInfo cat z1 imgPack1; do
  [ ! -e "$data/$source" ] || fail "the enciphered source $source is shipped"
done

step "copyright, changelog, man pages"
version=$(dpkg-deb -f "$game_deb" Version)
for deb in "${debs[@]}"; do
  package=$(dpkg-deb -f "$deb" Package)
  doc=$root/usr/share/doc/$package
  [ "$(head -1 "$doc/copyright" 2>/dev/null)" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "$package has no machine-readable copyright"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package is not version $version"
  latest=$(zcat "$doc/changelog.gz" 2>/dev/null | dpkg-parsechangelog -l - -S Version 2>/dev/null)
  [ "$latest" = "$version" ] || fail "$package's changelog ends at ${latest:-nothing}, the package is $version"
done
says "brainory $version" "$(program_path brainory)" --version || fail "the game's version is not the packages' $version"
for page in brainory.6 brainory-pack.6 brainory-relay.1 brainory-backend.1; do
  file=$root/usr/share/man/man${page##*.}/$page.gz
  [ -f "$file" ] || { fail "no man page $page"; continue; }
  # The page describes the installed program, not the build tree it was made in.
  if zgrep -qF "$build" "$file"; then fail "man page $page names the build tree"; fi
  says "${page%.*} [" env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" || fail "man page $page has no synopsis of ${page%.*}"
done

step "menu entry, icon, metadata"
desktop=$root/usr/share/applications/$app.desktop
metainfo=$root/usr/share/metainfo/$app.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
program_path "$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")" >/dev/null || fail "the menu entry starts a program no package holds"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
# The metadata, its menu entry and its icons together, as a software centre reads them.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  says "PNG image data, $size x $size, 8-bit/color RGBA" file "$png" || fail "icon $png: $(file -b "$png")"
done
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" || fail "the metadata launches no $app.desktop"
# The screenshots the metadata links are the ones this build drew, at the size it states.
while read -r image; do
  width=$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$image")
  height=$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$image")
  name=$(sed 's#.*/\([^/<]*\)</image>#\1#' <<<"$image")
  says "PNG image data, $width x $height" file "$shots/$name" || fail "screenshot $name: $(file -b "$shots/$name")"
done < <(grep -o '<image [^>]*>[^<]*</image>' "$metainfo")

step "service units, their user and settings"
mkdir -p "$work/units"
for unit in "$root"/usr/lib/systemd/system/*.service; do
  # The units name the installed paths; here those live under the scratch root.
  sed -e "s#/usr/bin/#$root/usr/bin/#g" -e "s#/etc/brainory/#$root/etc/brainory/#g" "$unit" >"$work/units/$(basename "$unit")"
  grep -q "^Documentation=man:" "$unit" || fail "$(basename "$unit") names no man page"
done
[ -f "$work/units/brainory-relay.service" ] && [ -f "$work/units/brainory-backend.service" ] || fail "units missing"
verify=$(systemd-analyze verify --man=no "$work"/units/*.service 2>&1) || fail "systemd-analyze verify"
[ -z "$verify" ] || fail "systemd-analyze verify: $verify"
for unit in brainory-relay brainory-backend; do
  grep -qx "Type=notify" "$work/units/$unit.service" || fail "$unit.service does not wait for the server's readiness"
  grep -q "^WatchdogSec=" "$work/units/$unit.service" || fail "$unit.service has no watchdog"
done
grep -q "^ExecReload=" "$work/units/brainory-relay.service" || fail "the relay's unit cannot reload it"
# The example drop-ins that turn the metrics on, beside their units as in /etc/systemd/system.
examples=$root/usr/share/doc/brainory-servers/examples
for unit in brainory-relay brainory-backend; do
  [ -f "$examples/$unit.service.d/metrics.conf" ] || { fail "no example drop-in for $unit's metrics"; continue; }
  cp -r "$examples/$unit.service.d" "$work/units/"
done
verify=$(systemd-analyze verify --man=no "$work"/units/*.service 2>&1) || fail "systemd-analyze verify with the drop-ins"
[ -z "$verify" ] || fail "systemd-analyze verify with the drop-ins: $verify"
systemd-sysusers --root="$root" "$root/usr/lib/sysusers.d/brainory.conf" || fail "systemd-sysusers"
while read -r line; do
  grep -q "^${line#User=}:" "$root/etc/passwd" || fail "the units' $line is not made by the package"
done < <(grep -h '^User=' "$work"/units/*.service | sort -u)
mkdir -p "$work/control"
dpkg-deb -e "$servers_deb" "$work/control"
while read -r conffile; do [ -f "$root$conffile" ] || fail "conffile $conffile is not in the package"; done <"$work/control/conffiles"

step "the installed game"
run() {  # HOME COMMAND...: a clean environment and a first start
  local home=$1
  shift
  mkdir -p "$home"
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}
serve() {  # LOG HOME [NAME=VALUE...] COMMAND...: a server in the background, the program itself in pids (so that it is stopped)
  local log=$1
  shift
  (
    mkdir -p "$1"
    exec env -i HOME="$1" PATH=/usr/bin:/bin LANG=C.UTF-8 "${@:2}" >"$log" 2>&1
  ) &
  pids+=($!)
}
game=$(program_path brainory)
says "--settings TEXT=$data/settings.json" run "$work/home" "$game" --help ||
  fail "the installed game does not read the installed settings"
# Past the loading page to the main page; the same frames from the build tree draw the same picture.
frames=(--offscreen --frames=90)
if run "$work/home" "$game" "${frames[@]}" --screenshot="$work/installed.png" >"$work/game.log" 2>&1; then
  grep -i "\[error\]" "$work/game.log" && fail "the installed game logged errors"
  [ -d "$work/home/.local/share/brainory" ] || fail "the installed game made no data folder"
  run "$work/home-tree" "$tree_game" "${frames[@]}" --screenshot="$work/tree.png" >/dev/null 2>&1
  cmp -s "$work/installed.png" "$work/tree.png" || fail "the installed game draws another main page than the build tree's"
else
  cat "$work/game.log"
  fail "the installed game did not run"
fi

step "the installed servers"
wait_for() {  # LOG PATTERN
  for _ in $(seq 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# With the metrics on as the example drop-ins set them, on a free port.
metrics_setting() {  # UNIT: the drop-in's NAME=ADDRESS, port 0
  local setting
  setting=$(sed -n 's/^Environment=//p' "$examples/$1.service.d/metrics.conf")
  echo "${setting%:*}:0"
}
# scrape URL: the whole answer to a GET, over bash's own sockets.
scrape() {
  local where=${1#http://}
  where=${where%%/*}
  exec 3<>"/dev/tcp/${where%:*}/${where##*:}" || return 1
  printf 'GET /metrics HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n' "$where" >&3
  timeout 5 cat <&3
  exec 3<&-
}
serve "$work/relay.log" "$work/home" "$(metrics_setting brainory-relay)" "$root/usr/bin/brainory-relay" \
  --settings="$root/etc/brainory/relay.json" --relay_port=0
wait_for "$work/relay.log" "relay listening on 127.0.0.1:" || { cat "$work/relay.log"; fail "the installed relay did not listen"; }
serve "$work/backend.log" "$work/home" "$(metrics_setting brainory-backend)" "$root/usr/bin/brainory-backend" \
  --settings="$root/etc/brainory/backend.json" --backend_port=0 --backend_database="$work/backend.sqlite"
wait_for "$work/backend.log" "backend: listening" || { cat "$work/backend.log"; fail "the installed backend did not listen"; }
grep -qF "race questions from $data/z1.compiled" "$work/backend.log" || fail "the backend does not draw from the installed pack"
for server in relay backend; do
  wait_for "$work/$server.log" "metrics on http://" || { fail "the installed $server serves no metrics"; continue; }
  url=$(grep -o -m1 "http://[^ ]*/metrics" "$work/$server.log")
  says "# TYPE brainory_${server}_connections gauge" scrape "$url" || fail "the $server's metrics at $url: $(scrape "$url")"
done

step "done"
exit $status
