#!/usr/bin/env bash
# The Debian package as a sysop installs it: dpkg -i puts exactly its files
# in place, all of one version; the installed program shows its usage screen
# and, linked into two game directories, plays a league round (a leaf and the
# coordinator over the binkley-style outbound, this script as their mailer);
# man finds the page; dpkg -r leaves no file behind. The package is removed
# again on every way out. Needs root; skips otherwise, and when a quoribbs
# package is installed already. Usage: deb_test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
fail() { echo "the Debian package: FAIL: $*" >&2; exit 1; }
skip() { echo "the Debian package: SKIPPED: $*"; exit 0; }

[[ $(id -u) -eq 0 ]] || skip "the Debian package test installs the package with dpkg -i, which needs root"
# One run of this test at a time on a machine, from whichever clone.
exec 9>/run/lock/quoribbs-package-test.lock
flock -w 600 9 || fail "another run of the package test held its lock for ten minutes"
if dpkg-query -W -f '${Status}' quoribbs 2>/dev/null | grep -q ' installed$'; then
  skip "a quoribbs package is installed on this machine, and the test would replace and then remove it"
fi

root=$(mktemp -d)
installed=0
Finish() {
  ((installed == 0)) || dpkg --purge quoribbs >/dev/null 2>&1 || echo "could not remove the package quoribbs" >&2
  rm -rf "$root"
}
trap Finish EXIT
trap 'exit 1' INT TERM HUP

# Dpkg ARGUMENT...: dpkg, waiting while another program holds its lock.
Dpkg() {
  local attempt
  for attempt in $(seq 150); do
    dpkg "$@" >"$root/dpkg.out" 2>&1 && return 0
    grep -qi 'lock' "$root/dpkg.out" || break
    sleep 2
  done
  fail "dpkg $*: $(cat "$root/dpkg.out")"
}

version=$(dpkg-deb -f "$deb" Version)
[[ $(dpkg-deb -f "$deb" Depends) == *libstdc++6* ]] || fail "the package does not depend on the C++ runtime"
want="/usr/bin/quoribbs
/usr/share/doc/quoribbs/INTERBBS.DOC
/usr/share/doc/quoribbs/README.md
/usr/share/doc/quoribbs/changelog.gz
/usr/share/doc/quoribbs/copyright
/usr/share/man/man1/quoribbs.1.gz"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort)
[[ "$files" == "$want" ]] || fail "the package holds other files than it should: $files"

# A machine whose dpkg leaves out documentation still gets this package's.
installed=1
Dpkg --path-include='/usr/share/man/man1/quoribbs.1.gz' --path-include='/usr/share/doc/quoribbs/*' -i "$deb"
for file in $want; do [[ -f "$file" ]] || fail "dpkg -i did not install $file"; done
[[ $(zcat /usr/share/doc/quoribbs/changelog.gz | head -n 1) == "quoribbs ($version) "* ]] ||
  fail "the changelog's last entry is not version $version"
zcat /usr/share/man/man1/quoribbs.1.gz | grep -q "^\.TH .*\"quoribbs $version\"" ||
  fail "the manual page is not of version $version"
[[ $(man -w quoribbs) == /usr/share/man/man1/quoribbs.1.gz ]] || fail "man -w quoribbs does not find the page"

status=0
/usr/bin/quoribbs >"$root/usage" 2>&1 || status=$?
((status == 2)) || fail "the usage screen ended with status $status"
grep -q "You must include a command line parameter" "$root/usage" || fail "no usage screen: $(cat "$root/usage")"
grep -q "quoribbs $version " "$root/usage" || fail "the usage screen does not show version $version"

# Run NODE WORD [ANSWER...]: the installed program by the node's link.
Run() {
  local node=$1 word=$2
  shift 2
  printf '%s\n' "$@" | "$root/$node/quoribbs" "$word" >"$root/$node.screen" 2>&1 ||
    fail "$node: $word failed: $(cat "$root/$node.screen") $(cat "$root/$node/quoribbs.log" 2>/dev/null)"
}

# Mail NODE: binkd's work, for the node's attach lists: each listed file
# goes into the inbound of the system the list is for (net and node in hex).
declare -A node_at=([00640001]=coord [00640002]=leaf)
Mail() {
  local list to line
  for list in "$root/$1/outbound"/*.?lo; do
    [[ -f "$list" ]] || continue
    to=${node_at[$(basename "${list%.*}")]}
    while IFS=$'\r' read -r line; do mv "${line#^}" "$root/$to/inbound/"; done <"$list"
    rm "$list"
  done
}

for node in coord leaf; do
  mkdir -p "$root/$node/outbound" "$root/$node/inbound"
  ln -s /usr/bin/quoribbs "$root/$node/quoribbs"
done
printf '"League Hall",1,2,3,4,"10","5"\r\n' >"$root/coord/qquor.cfg"
printf '"Leaf Eleven",1,2,3,4,"10","5"\r\n' >"$root/leaf/qquor.cfg"
printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"Ann",50,0,0,""\r\n' >"$root/coord/qqibbs.sco"
printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"Dee",90,0,0,""\r\n' >"$root/leaf/qqibbs.sco"
Run coord SETUP QUOR001 1:100/1 "BSO:$root/coord/outbound" "$root/coord/inbound" Baltimore MD Y Y
Run coord SETUPHUB A 002 "Leaf Eleven" 1:100/2 C E
Run leaf SETUP QUOR002 1:100/2 QUOR001 1:100/1 C "BSO:$root/leaf/outbound" "$root/leaf/inbound" Austin TX Y Y
[[ -f "$root/leaf/ibbs.cfg" && ! -e /usr/bin/ibbs.cfg ]] || fail "SETUP did not work in the directory of the link"
Run leaf CHECK
Run leaf OUTBOUND && Mail leaf
Run coord BOTH && Mail coord
Run leaf INBOUND
for player in Ann Dee; do
  grep -q "$player" "$root/leaf/quoribbs.ANS" || fail "the leaf's bulletin lacks $player of the league"
done

installed=0
Dpkg -r quoribbs
for file in $want /usr/share/doc/quoribbs; do [[ ! -e "$file" ]] || fail "dpkg -r left $file behind"; done
[[ -z $(find /var/lib/dpkg/info -name 'quoribbs.*') ]] || fail "dpkg -r left the package's records behind"
echo "the Debian package: PASS"
