#!/usr/bin/env bash
# A league over binkd alone: every node hands its files straight to binkd's
# binkley-style outbound, with no tosser installed or started. The
# coordinator QUOR001 (1:100/1), a Regional hub QUOR002 (1:100/2) and two
# leaves under the hub: QUOR003 at 2:200/3, in another zone than its hub,
# and QUOR004 at 1:100/4, whose game directory holds a blank and is too
# long for a message's subject. The hub holds its mail for the coordinator,
# which crashes its own; leaf 3 crashes to the hub and the hub holds for it;
# leaf 4 holds and the hub crashes to it.
#
# Every node answered kill-file-sent Y, so every round is played on one
# date: a round at the end of March, then April's first and fourth days.
# binkd tells each node who sent every league file it stores (its exec line
# runs quoribbs RECEIVED), and each node takes a league file only from the
# system that owns its name.
#
# With --mixed, the coordinator and leaf 3 (then at 1:100/3) write *.msg
# netmail that crashmail exports instead, answer kill-file-sent N and work
# once a day, so that a round spans two dates; they exchange with the hub
# and leaf 4, which stay on the outbound. No node of the mixed league asks
# binkd who sent its files: each takes them all, as nodes that fetch their
# files through a tosser do.
#
# Either way, March's ranking must reach the coordinator and both leaves,
# March's best both leaves' Hall of Fame and April's first score their
# scores bulletins; at the end nothing is left in any inbound, outbound or
# netmail directory (but the *.msg nodes' netmail packets in the inbound of
# an outbound node, which only a tosser takes), and no busy flag remains.
#
# Needs binkd and faketime, and crashmail for --mixed. Plays the quoribbs
# given (CTest gives its build's); without one, builds build/quoribbs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/prerequisites.sh
source scripts/lib/fidonet_league.sh

mixed=0
[[ "${1:-}" == --mixed ]] && mixed=1 && shift
if ((mixed)); then
  LeagueTestBegin "mixed league" crashmail binkd faketime -- "${1:-}"
  msg_way=() bso_way=(--bso) leaf3_address=1:100/3
else
  LeagueTestBegin "league over binkd alone" binkd faketime -- "${1:-}"
  msg_way=(--bso --senders) bso_way=(--bso --senders) leaf3_address=2:200/3
fi
long_game_dir="$LEAGUE_TEST_DIR/leaf4/Quorquest door game/a game directory whose path is longer than a subject holds"
((${#long_game_dir} > 71)) || LeagueFail "the long game directory is only ${#long_game_dir} bytes"

LeagueNode "${msg_way[@]}" coord QUOR001 1:100/1 "League Hall" Baltimore MD
LeagueNode "${bso_way[@]}" hub QUOR002 1:100/2 "Hub Tavern" Denver CO coord H C
LeagueNode "${msg_way[@]}" leaf3 QUOR003 "$leaf3_address" "Leaf Three" Austin TX hub C H
LeagueNode "${bso_way[@]}" --game-dir "$long_game_dir" leaf4 QUOR004 1:100/4 "Leaf Four" Reno NV hub H C
LeaguePlayers coord Ann:50 Cy:70
LeaguePlayers hub Hal:65
LeaguePlayers leaf3 Dee:90 Fay:20
LeaguePlayers leaf4 Gus:80
LeagueConfigure
LeagueStartMailers

# A round: on one date, or, with nodes that work once a day, on two.
Round() {
  if ((mixed)); then
    LeagueRound "$1" "$(date -d "$1 +1 day" +%F)"
  else
    LeagueRound "$1" "$1"
  fi
}

if ((!mixed)); then
  # binkd keeps to the busy flag quoribbs writes its lists under: with the
  # flag of 1:100/2 held, binkd leaves the list alone and does not call,
  # saying only that its queue is empty.
  ftn=$(LeagueFtnDir leaf4)
  echo held >"$ftn/held.txt"
  printf '^%s\r\n' "$ftn/held.txt" >"$ftn/outbound/00640002.clo"
  echo 1 >"$ftn/outbound/00640002.bsy"
  timeout "$LEAGUE_TIMEOUT" binkd -p "$ftn/binkd.cfg" >>"$ftn/binkd.console" 2>&1 || true
  [[ -f "$ftn/held.txt" && -f "$ftn/outbound/00640002.clo" ]] || LeagueFail "binkd sent past a busy flag"
  rm "$ftn/held.txt" "$ftn/outbound/00640002.clo" "$ftn/outbound/00640002.bsy"
fi

echo "March: one round"
Round 2024-03-29
march=("1 Dee 90 Leaf Three Austin TX" "2 Gus 80 Leaf Four Reno NV" "3 Cy 70 League Hall Baltimore MD"
  "4 Hal 65 Hub Tavern Denver CO" "5 Ann 50 League Hall Baltimore MD" "6 Fay 20 Leaf Three Austin TX")
for node in coord leaf3 leaf4; do
  LeagueExpectRows "$(LeagueGameDir "$node")/quoribbs.ANS" "${march[@]}"
done

echo "April: a round from day 1, a round ending on day 4"
Round 2024-04-01
# The game goes on: the hub's first score of April.
LeagueScores hub Ivy:35
if ((mixed)); then Round 2024-04-03; else Round 2024-04-04; fi
for node in leaf3 leaf4; do
  LeagueExpectRows "$(LeagueGameDir "$node")/IBBSHOF.ANS" "3/2024 Dee 90 Leaf Three Austin TX"
  LeagueExpectRows "$(LeagueGameDir "$node")/quoribbs.ANS" "1 Ivy 35 Hub Tavern Denver CO"
done

LeagueExpectNothingLeft
