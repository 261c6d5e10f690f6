#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the packages of a folder on a clean Debian (a minimal debootstrap of the release this
# machine runs) with apt, as a player and a host would, starts the installed game offscreen and
# both servers, then removes and purges the packages. Needs root, debootstrap and the network;
# about a minute and a half.
#   check_clean_install.sh PACKAGE_DIR [SCREENSHOT]
set -uo pipefail
packages=$(realpath "$1")
shot=${2:-}
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root (chroot)"; exit 77; }
command -v debootstrap >/dev/null || { echo "skipped: debootstrap is missing (scripts/setup installs it)"; exit 77; }
. /etc/os-release

root=$(mktemp -d "${TMPDIR:-/tmp}/brainory-clean-XXXXXX")
cleanup() {
  umount "$root/proc" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
step() { echo "== $* ($SECONDS s)"; }

step "debootstrap $VERSION_CODENAME"
debootstrap --variant=minbase "$VERSION_CODENAME" "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
  { tail -20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
mkdir -p "$root/tmp/packages"
cp "$packages"/*.deb "$root/tmp/packages/"

step "apt install"
inside() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive /bin/sh -ec "$1"; }
inside 'apt-get update -q >/dev/null
apt-get install -y -q --no-install-recommends /tmp/packages/*.deb >/tmp/install.log || { tail -30 /tmp/install.log; exit 1; }
dpkg -l "brainory*" | grep "^ii"' || exit 1

step "the installed game and servers"
inside 'brainory --offscreen --frames=90 --screenshot=/tmp/installed.png >/tmp/game.log 2>&1 || { cat /tmp/game.log; exit 1; }
if grep -i "\[error\]" /tmp/game.log; then exit 1; fi
brainory-relay --settings=/etc/brainory/relay.json --relay_port=0 >/tmp/relay.log 2>&1 & relay=$!
brainory-backend --settings=/etc/brainory/backend.json --backend_port=0 --backend_database=/tmp/backend.sqlite >/tmp/backend.log 2>&1 & backend=$!
sleep 2
kill $relay $backend
cat /tmp/relay.log /tmp/backend.log
grep -q "relay listening on" /tmp/relay.log
grep -q "race questions from /usr/share/brainory/z1.compiled" /tmp/backend.log
id brainory
[ "$(stat -c %a /etc/brainory/backend.json)" = 600 ] || { echo "backend.json may hold a password and is readable by others"; exit 1; }' || exit 1
[ -z "$shot" ] || cp "$root/tmp/installed.png" "$shot"

step "remove and purge"
inside 'apt-get remove -y -q brainory brainory-servers >/dev/null
[ -f /etc/brainory/backend.json ]
apt-get purge -y -q brainory-servers brainory-data >/dev/null
[ ! -e /etc/brainory ] && [ ! -e /usr/share/brainory ]' || { echo "FAIL: remove or purge"; exit 1; }
step "done"
