#!/usr/bin/env bash
# A mixed league: some nodes hand their files straight to binkd's outbound,
# the others write *.msg file-attach netmail that crashmail exports, and
# they exchange with each other over binkp. The coordinator QUOR001
# (1:100/1) and leaf QUOR003 (1:100/3) use crashmail; the Regional hub
# QUOR002 (1:100/2) and leaf QUOR004 (1:100/4) write into binkd's outbound.
# The hub holds for the coordinator, which crashes to it; leaf 3 crashes to
# the hub, which holds for it; leaf 4 holds and the hub crashes to it.
#
# The crashmail nodes answered kill-file-sent N and work once a day, so a
# round spans two dates, as in the league over crashmail. A round in March,
# then days 1 to 4 of April; March's best must reach both leaves' Hall of
# Fame and April's first score their scores bulletins.
#
# Needs crashmail, binkd and faketime. Plays the quoribbs given (CTest
# gives its build's); without one, builds build/quoribbs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/prerequisites.sh
source scripts/lib/fidonet_league.sh

LeagueTestBegin "mixed league" crashmail binkd faketime -- "${1:-}"

LeagueNode coord QUOR001 1:100/1 "League Hall" Baltimore MD
LeagueNode --bso hub QUOR002 1:100/2 "Hub Tavern" Denver CO coord H C
LeagueNode leaf3 QUOR003 1:100/3 "Leaf Three" Austin TX hub C H
LeagueNode --bso leaf4 QUOR004 1:100/4 "Leaf Four" Reno NV hub H C
LeaguePlayers coord Ann:50 Cy:70
LeaguePlayers hub Hal:65
LeaguePlayers leaf3 Dee:90 Fay:20
LeaguePlayers leaf4 Gus:80
LeagueConfigure
LeagueStartMailers

echo "March: one round"
LeagueRound 2024-03-29 2024-03-30
march=("1 Dee 90 Leaf Three Austin TX" "2 Gus 80 Leaf Four Reno NV" "3 Cy 70 League Hall Baltimore MD"
  "4 Hal 65 Hub Tavern Denver CO" "5 Ann 50 League Hall Baltimore MD" "6 Fay 20 Leaf Three Austin TX")
for node in coord leaf3 leaf4; do
  LeagueExpectRows "$(LeagueGameDir "$node")/quoribbs.ANS" "${march[@]}"
done

echo "April: days 1 to 4"
LeagueRound 2024-04-01 2024-04-02
LeagueScores hub Ivy:35
LeagueRound 2024-04-03 2024-04-04
for node in leaf3 leaf4; do
  LeagueExpectRows "$(LeagueGameDir "$node")/IBBSHOF.ANS" "3/2024 Dee 90 Leaf Three Austin TX"
  LeagueExpectRows "$(LeagueGameDir "$node")/quoribbs.ANS" "1 Ivy 35 Hub Tavern Denver CO"
done

LeagueExpectNothingLeft
