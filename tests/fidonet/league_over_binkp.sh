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
cd "$(dirname "$0")/../.."
source scripts/prerequisites.sh
source scripts/lib/fidonet_league.sh

LeagueTestBegin "league over binkp" crashmail binkd faketime -- "${1:-}"
LeagueNode coord QUOR001 1:100/1 "League Hall" Baltimore MD
LeagueNode hub QUOR002 1:100/2 "Hub Tavern" Denver CO coord H C
LeagueNode leaf QUOR003 1:100/3 "Leaf Eleven" Austin TX hub C H
LeaguePlayers coord Ann:50 Cy:70
LeaguePlayers hub Hal:65
LeaguePlayers leaf Dee:90 Fay:20
LeagueConfigure
LeagueStartMailers

echo "March: one round"
LeagueRound 2024-03-29 2024-03-30
march=("1 Dee 90 Leaf Eleven Austin TX" "2 Cy 70 League Hall Baltimore MD" "3 Hal 65 Hub Tavern Denver CO"
  "4 Ann 50 League Hall Baltimore MD" "5 Fay 20 Leaf Eleven Austin TX")
LeagueExpectRows "$(LeagueGameDir coord)/quoribbs.ANS" "${march[@]}"
LeagueExpectRows "$(LeagueGameDir leaf)/quoribbs.ANS" "${march[@]}"

echo "April: days 1 to 4"
LeagueRound 2024-04-01 2024-04-02
# The game goes on: the hub's first score of April.
LeagueScores hub Ivy:35
LeagueRound 2024-04-03 2024-04-04
LeagueExpectRows "$(LeagueGameDir leaf)/IBBSHOF.ANS" "3/2024 Dee 90 Leaf Eleven Austin TX"
LeagueExpectRows "$(LeagueGameDir leaf)/quoribbs.ANS" "1 Ivy 35 Hub Tavern Denver CO"

LeagueExpectNothingLeft
