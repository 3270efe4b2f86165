#!/usr/bin/env bash
# A league of three systems, each with its own crashmail and binkd, playing
# over binkp on the loopback interface: the coordinator QUOR001 (1:100/1), a
# Regional hub QUOR002 (1:100/2) and a leaf QUOR003 (1:100/3) under the hub.
# The leaf crashes its mail to the hub and the hub holds the leaf's, which
# the leaf polls for; the hub holds its mail for the coordinator, which
# crashes its own to the hub.
#
# A round in March, whose ranking must reach the coordinator and the leaf;
# then days 1 to 4 of April, after which March's best, a leaf's player, must
# be in the leaf's Hall of Fame, and April's first score in its scores
# bulletin.
#
# Needs crashmail, binkd and faketime (bash scripts/prerequisites.sh
# --league-tools installs them) and installs nothing. Plays the quoribbs
# given (CTest gives its build's); without one, builds build/quoribbs when
# it is not up to date.
set -euo pipefail
started=$(date +%s%3N)
cd "$(dirname "$0")/../.."
source scripts/prerequisites.sh
source scripts/lib/fidonet_league.sh

absent=$(MissingCommands crashmail binkd faketime)
[[ -z "$absent" ]] ||
  LeagueFail "needs $absent; install with: bash scripts/prerequisites.sh --league-tools (or apt-get install $absent)"
program=${1:-}
if [[ -z "$program" ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target quoribbs -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  program=$PWD/build/quoribbs
fi

# The subject of a file-attach message is the file's absolute path, at most
# 71 characters: the league lives in a short directory.
league=$(mktemp -d /tmp/qqXXXX)
Finish() {
  local status=$?
  LeagueStopMailers
  if ((status == 0)); then
    rm -rf "$league"
  else
    echo "league over binkp: FAILED; the league is left in $league" >&2
  fi
}
trap Finish EXIT

LeagueInit "$league" "$program"
LeagueNode coord QUOR001 1:100/1 "League Hall" Baltimore MD
LeagueNode hub QUOR002 1:100/2 "Hub Tavern" Denver CO coord H C
LeagueNode leaf QUOR003 1:100/3 "Leaf Eleven" Austin TX hub C H
LeaguePlayers coord Ann:50 Cy:70
LeaguePlayers hub Hal:65
LeaguePlayers leaf Dee:90 Fay:20
LeagueConfigure
LeagueStartMailers

# The rows of a bulletin, blanks squeezed, against the rows expected.
ExpectRows() {
  local bulletin=$1 actual expected
  shift
  [[ -f "$bulletin" ]] || LeagueFail "no bulletin $bulletin"
  actual=$(LeagueBulletinText "$bulletin" | sed -n '/^---/,$p' | sed 1d | tr -s ' ' | sed 's/ $//')
  expected=$(printf '%s\n' "$@")
  [[ "$actual" == "$expected" ]] ||
    LeagueFail "$bulletin lists"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
}

echo "March: one round"
LeagueRound 2024-03-29 2024-03-30
march=("1 Dee 90 Leaf Eleven Austin TX" "2 Cy 70 League Hall Baltimore MD" "3 Hal 65 Hub Tavern Denver CO"
  "4 Ann 50 League Hall Baltimore MD" "5 Fay 20 Leaf Eleven Austin TX")
ExpectRows "$(LeagueGameDir coord)/quoribbs.ANS" "${march[@]}"
ExpectRows "$(LeagueGameDir leaf)/quoribbs.ANS" "${march[@]}"

echo "April: days 1 to 4"
LeagueRound 2024-04-01 2024-04-02
# The game goes on: the hub's first score of April.
LeagueScores hub Ivy:35
LeagueRound 2024-04-03 2024-04-04
ExpectRows "$(LeagueGameDir leaf)/IBBSHOF.ANS" "3/2024 Dee 90 Leaf Eleven Austin TX"
ExpectRows "$(LeagueGameDir leaf)/quoribbs.ANS" "1 Ivy 35 Hub Tavern Denver CO"

# Every file arrived over a protected session and was taken in.
for node in coord hub leaf; do
  left=$(find "$(LeagueFtnDir "$node")"/{inbound,insecure,netmail} -type f -printf '%f ')
  [[ -z "$left" ]] || LeagueFail "$node still holds $left"
done

elapsed=$(($(date +%s%3N) - started))
printf 'league over binkp: passed; wall time %d.%03d s\n' $((elapsed / 1000)) $((elapsed % 1000))
