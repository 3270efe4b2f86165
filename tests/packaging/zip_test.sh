#!/usr/bin/env bash
# The Windows zip as a sysop unpacks it: exactly its files, the texts with
# CR LF line ends; its quoribbs.exe, copied into a game directory, runs
# SETUP, CHECK and BOTH of a node under Wine, and BOTH hands the node's
# score file to the mailer. Usage: zip_test.sh PACKAGE.zip
# Needs Wine (wine64); WINEPREFIX, when set, is the Wine prefix to use.
set -euo pipefail
zip=$(realpath "$1")
fail() { echo "the Windows zip: FAIL: $*" >&2; exit 1; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)  # Debian's bookworm keeps it off the PATH
[[ -x "$wine" ]] || fail "needs wine64 (apt-get install wine64)"
export WINEDEBUG=-all

root=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:-$root/wine-prefix}
Finish() {
  "${wine%64}server" -w 2>/dev/null || true  # Wine's server outlives the program a while
  rm -rf "$root"
}
trap Finish EXIT

mkdir "$root/unpacked"
(cd "$root/unpacked" && cmake -E tar xf "$zip")
files=$(cd "$root/unpacked" && find . -type f | sort | tr '\n' ' ')
[[ "$files" == "./INSTALL.TXT ./INTERBBS.DOC ./QUORIBBS.TXT ./README.TXT ./quoribbs.exe " ]] ||
  fail "the zip holds other files than it should: $files"
for text in INSTALL.TXT INTERBBS.DOC QUORIBBS.TXT README.TXT; do
  [[ -s "$root/unpacked/$text" ]] || fail "$text is empty"
  ! LC_ALL=C grep -q $'[^\r]$' "$root/unpacked/$text" || fail "$text has a line that does not end in CR LF"
done

game=$root/game
mkdir -p "$game/netmail" "$game/inbound"
cp "$root/unpacked/quoribbs.exe" "$game/"
printf '"Sample BBS",1,2,3,4,"10","5"\r\n' >"$game/qquor.cfg"
printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"Ann Smith",120,0,0,""\r\n' >"$game/qqibbs.sco"

# Run WORD [ANSWER...]: quoribbs.exe in the game directory, as a scheduled
# task starts it: by its full path, from another directory.
Run() {
  local word=$1
  shift
  (cd "$root" && printf '%s\n' "$@" | timeout 120 "$wine" "$game/quoribbs.exe" "$word" >"$root/screen" 2>&1) ||
    fail "$word failed: $(tr -d '\r' <"$root/screen") $(cat "$game/quoribbs.log" 2>/dev/null)"
}
# Full paths, as INSTALL.TXT says; Wine's drive Z: is the root of this machine.
windows_game=Z:${game//\//\\}
Run SETUP QUOR002 1:2000/20 QUOR001 1:100/1 H "$windows_game\\netmail" "$windows_game\\inbound" Baltimore MD Y Y
Run CHECK
grep -q "Nothing is wrong." "$root/screen" || fail "CHECK found problems: $(tr -d '\r' <"$root/screen")"
Run BOTH
printf '"10"\r\n"5"\r\n"Ann Smith",120,"Sample BBS","Baltimore MD"\r\n' >"$root/want"
cmp -s "$root/want" "$game/QUOR1.002" || fail "BOTH did not write the node's score file"
[[ -f "$game/netmail/2.msg" ]] || fail "BOTH wrote no message for the hub"
echo "the Windows zip: PASS"
