#!/usr/bin/env bash
# A node tried without the game, as the README says: the sample directory,
# SETUP by piped answers, CHECK, OUTBOUND, and the score file and the message
# that come of it. Usage: sample_game_test.sh PROGRAM
set -euo pipefail
program=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
bash "$scripts/sample-game.sh" "$root/game" "$program" >"$root/out" || fail "the script failed: $(cat "$root/out")"
grep -q "$root/game/quoribbs CHECK" "$root/out" || fail "the next steps are not shown"
bash "$scripts/sample-game.sh" "$root/game" "$program" >/dev/null 2>&1 && fail "a second run overwrote the directory"

mkdir -p "$root/net" "$root/in"
printf '%s\n' QUOR002 1:2000/20 QUOR001 1:100/1 H "$root/net" "$root/in" Baltimore MD Y Y |
  "$root/game/quoribbs" SETUP >/dev/null || fail "SETUP failed"
"$root/game/quoribbs" CHECK >"$root/check" || fail "CHECK found problems: $(cat "$root/check")"
grep -q "Nothing is wrong." "$root/check" || fail "CHECK did not say nothing is wrong"
"$root/game/quoribbs" OUTBOUND >/dev/null || fail "OUTBOUND failed: $(cat "$root/game/quoribbs.log")"
printf '"10"\r\n"5"\r\n"Ann Smith",120,"Sample BBS","Baltimore MD"\r\n"Bob Jones",75,"Sample BBS","Baltimore MD"\r\n' \
  >"$root/want"
cmp -s "$root/want" "$root/game/QUOR1.002" || fail "the score file is not the sample's players"
[ -f "$root/net/2.msg" ] || fail "no message for the hub"
echo "PASS"
