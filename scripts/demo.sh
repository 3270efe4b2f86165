#!/usr/bin/env bash
# The demonstration league: builds quoribbs, lays out five bulletin-board
# systems in demo/ (each with its game directory and binkd, no tosser),
# sets every node up through SETUP and SETUPHUB, plays two months' ends and
# the first four days of the months after them over binkp on the loopback
# interface, every run of a day on that day's date, and shows a leaf's two
# bulletins as a caller sees them. quoribbs hands its files straight to
# binkd's binkley-style outbound.
#
#   bash scripts/demo.sh              the demonstration
#   bash scripts/demo.sh --pictures   and then renders both bulletins into
#                                     doc/*.png with ansilove, and the
#                                     scores page with headless Chromium
#
# The league stays in demo/ for a look around (see demo/README): the
# reference set-up, a commented binkd.cfg and the SETUP answers per node. A
# new run starts it afresh.
set -euo pipefail
started=$(date +%s%3N)
cd "$(dirname "$0")/.."
clone=$PWD

pictures=0
case "${1:-}" in
  "") ;;
  --pictures) pictures=1 ;;
  *) echo "usage: bash scripts/demo.sh [--pictures]" >&2 && exit 2 ;;
esac

source scripts/prerequisites.sh
EnsurePrerequisites
((pictures)) && EnsureBrowser
EnsureLeagueTools
source scripts/lib/fidonet_league.sh

echo "Building quoribbs ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quoribbs -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

# The league's directory. binkd's configuration takes no path with a blank,
# so a clone in such a path plays the league in a directory under /tmp.
demo=$clone/demo
if [[ "$demo" == *[[:space:]]* ]]; then
  demo=$(mktemp -d /tmp/qqdemo.XXXX)
  echo "The clone's path holds a blank, which binkd's configuration cannot take:"
  echo "the demonstration league goes to $demo instead of demo/."
elif [[ -e "$demo" ]]; then
  # Only ever a league this script laid out is cleared away.
  if [[ -n "$(ls -A "$demo")" ]] && ! grep -qs '^quoribbs demonstration league' "$demo/README"; then
    echo "demo: $demo holds something else than a demonstration league; move it away first" >&2
    exit 1
  fi
  rm -rf "$demo"
fi

LeagueInit "$demo" "$clone/build/quoribbs"
trap LeagueStopMailers EXIT

# The league: the coordinator, a Regional hub with two leaves, and a leaf of
# the coordinator's own. For each node below the coordinator: its hub, how
# it sends to the hub and how the hub sends to it (H hold: the receiver
# polls; C crash: the sender calls).
LeagueNode --bso --senders coord QUOR001 1:100/1 "Harbor Lights BBS" Baltimore MD
LeagueNode --bso --senders hub QUOR002 1:100/2 "Rocky Ridge BBS" Denver CO coord H C
LeagueNode --bso --senders leaf3 QUOR003 1:100/3 "Desert Oasis BBS" Phoenix AZ hub C H
LeagueNode --bso --senders leaf4 QUOR004 1:100/4 "Silver Sage BBS" Reno NV hub H C
LeagueNode --bso --senders leaf5 QUOR005 1:100/5 "Bayou Nights BBS" "New Orleans" LA coord C C

LeaguePlayers coord "Captain Quill:31250" "Marla Vance:18040"
LeaguePlayers hub "Dusty Rhodes:27730" "Ironhand:12900"
LeaguePlayers leaf3 "Sand Viper:48210" "Nomad Jack:22515" "Lucy Starr:9870"
LeaguePlayers leaf4 "Ace of Spades:30105" "Pike:15420"
LeaguePlayers leaf5 "Gator Bill:26880" "Madame Zee:21070"

echo "Setting up the five systems in $demo ..."
LeagueConfigure
LeagueStartMailers

# Three months: the end of the first, days 1 to 4 and the end of the second,
# days 1 to 4 of the third (the one we are in; for the pictures a fixed one,
# so that rendering them again gives the same files).
if ((pictures)); then
  month3=2026-12-01
else
  month3=$(date +%Y-%m-01)
fi
month2=$(date -d "$month3 -1 month" +%Y-%m)
month1=$(date -d "$month3 -2 month" +%Y-%m)
month3=${month3%-01}

# Every node answered kill-file-sent Y (binkd deletes each file it sent), so
# a whole round, scores up and results down, is played on one date.
echo "The end of $month1"
LeagueRound "$month1-28" "$month1-28"
echo "$month2: days 1 and 4, the Hall of Fame takes $month1's best"
LeagueRound "$month2-01" "$month2-01"
LeagueScores coord "Captain Quill:8210"
LeagueScores leaf3 "Nomad Jack:9930" "Lucy Starr:4410"
LeagueScores leaf5 "Gator Bill:11200"
LeagueRound "$month2-04" "$month2-04"
echo "The end of $month2"
LeagueScores coord "Captain Quill:24100" "Marla Vance:20950"
LeagueScores hub "Dusty Rhodes:19840" "Ironhand:23115"
LeagueScores leaf3 "Sand Viper:28760" "Nomad Jack:31020" "Lucy Starr:17305"
LeagueScores leaf4 "Ace of Spades:25480" "Pike:29990"
LeagueScores leaf5 "Gator Bill:52640" "Madame Zee:16225"
LeagueRound "$month2-28" "$month2-28"
echo "$month3: days 1 and 4, the Hall of Fame takes $month2's best"
LeagueRound "$month3-01" "$month3-01"
LeagueScores hub "Ironhand:6120"
LeagueScores leaf3 "Lucy Starr:7345" "Sand Viper:5090"
LeagueScores leaf4 "Pike:3880"
LeagueScores leaf5 "Madame Zee:6600"
LeagueRound "$month3-04" "$month3-04"
LeagueStopMailers
LeagueExpectNothingLeft

cat >"$demo/README" <<EOF
quoribbs demonstration league
=============================

Five bulletin-board systems on one machine, laid out and played by
scripts/demo.sh. Every system is a directory of its own:

  node   game id  address  BBS                  hubs from  port
EOF
for node in "${LEAGUE_NODES[@]}"; do
  printf '  %-6s %-8s %-8s %-20s %-10s %s\n' "$node" "${LEAGUE_ID[$node]}" "${LEAGUE_ADDRESS[$node]}" \
    "${LEAGUE_BBS[$node]}" "${LEAGUE_HUB[$node]:--}" "${LEAGUE_PORT[$node]}" >>"$demo/README"
done
cat >>"$demo/README" <<'EOF'

coord is the League coordinator (its game id ends in 001), hub a Regional
hub with leaf3 and leaf4 below it; leaf5 hubs from the coordinator itself.
Mail on the links: hub -> coord hold (coord polls), coord -> hub crash,
leaf3 -> hub crash, hub -> leaf3 hold (leaf3 polls), leaf4 -> hub hold (hub
polls), hub -> leaf4 crash, leaf5 <-> coord crash both ways.

Every system runs binkd alone, no tosser: quoribbs lists each file it
sends in binkd's binkley-style outbound, and binkd sends it and deletes
it. Right after binkd stores a league file it runs "quoribbs RECEIVED"
(the exec line of binkd.cfg), which records who sent it, and every system
takes a league file only from the system that owns its name. In each
system's directory:

  setup.answers        what SETUP was answered, one answer a line
  setuphub.answers     what SETUPHUB was answered (hubs and the coordinator)
  bbs/                 the game directory: the program's directory
    quoribbs           a link to the program in the clone's build tree
    qquor.cfg          the game's configuration (the BBS name, the plays
                       per day), written here in the game's place
    qqibbs.sco         the game's score file, likewise
    ibbs.cfg           written by "quoribbs SETUP"; its netmail directory
                       reads BSO:<ftn/outbound>, which chooses binkd's outbound
    ibbshub.cfg        a hub's downlinks, written by "quoribbs SETUPHUB"
    lstibbs.dat qqibbs.lst lasthigh.net qibbshof.*
                       the program's record of its runs and months
    quoribbs.ANS       the scores bulletin the game shows its callers
    IBBSHOF.ANS        the Hall of Fame bulletin
    quoribbs.html ibbshof.html
                       the two bulletins as web pages, for the BBS's web site
    ibbs/              the program's working files
    ibbs/senders/      one record per league file waiting in the inbound:
                       who sent it, as binkd told RECEIVED
  ftn/                 the mailer's side
    binkd.cfg          binkd's configuration, every line explained
    outbound/          binkd's outbound: quoribbs writes the attach lists
                       (<net><node>.hlo hold, .clo crash, in hex) here, binkd
                       sends what they list; empty when all is sent
    inbound/           what binkd received from a link that gave the link's
                       password: quoribbs takes its files from here
    insecure/          what arrived without a password (nothing, here)
    partial/           files binkd is still receiving
    binkd.log          what binkd did; *.screen, what quoribbs showed on its
                       last run

The day's work of every system, as its event scheduler would run it, all of
it on the same day and as often as the sysop likes:

  quoribbs OUTBOUND (or INBOUND, or on the coordinator BOTH)
  binkd -p ftn/binkd.cfg                 (crash mail: calls out and exits)
  the receiver of hold mail polls:  binkd -p -P <sender's address> its binkd.cfg

while every system's "binkd -s ftn/binkd.cfg" answers calls. binkd deletes
each file once sent, so every node answered Y to the kill-file-sent
question, and quoribbs works on every run: a round (scores up, the league
and the Hall of Fame down) takes one day. The demonstration gives quoribbs
the date it plays with libfaketime; binkd keeps the real clock.

Making a real node from one of these
------------------------------------

Copy only what describes the set-up, never the state:

  copy    ftn/binkd.cfg        then replace the paths, give every link its
                               real host name and port, and each pair of
                               links a password of its own; keep the exec
                               line, with the installed program's path
  copy    setup.answers        then replace the identifiers, addresses,
                               directories, city and state with your own
          setuphub.answers     likewise, on a hub or the coordinator
  don't   bbs/quoribbs         it points into this clone's build tree:
                               install the program (cmake --install build)
                               and link the installed one into the game
                               directory (ln -s /usr/local/bin/quoribbs .)
  don't   bbs/*                ibbs.cfg and ibbshub.cfg are made by SETUP and
                               SETUPHUB from your answers; lstibbs.dat,
                               qqibbs.lst, lasthigh.net, qibbshof.*, QUOR*,
                               ibbs/ and the bulletins are this node's league
                               state; qquor.cfg and qqibbs.sco are the game's

A clean node is then, in the game's directory:

  ln -s /usr/local/bin/quoribbs quoribbs
  ./quoribbs SETUP <setup.answers
  ./quoribbs SETUPHUB <setuphub.answers      (a hub or the coordinator)
  ./quoribbs RECEIVED                        (from now on, league files only
                                              from their owners)

and quoribbs BOTH (or OUTBOUND and INBOUND apart) in the event scheduler,
followed by binkd -p for crash mail.

A node whose mailer reads *.msg netmail through a tosser (crashmail, say)
is set up as in tests/fidonet/league_over_binkp.sh: its netmail directory
is the tosser's *.msg area, kill-file-sent N, and a round spans two days.
EOF

# A bulletin as a caller's terminal shows it. The files are never changed:
# characters of the PC's code page are turned into UTF-8 for display alone.
ShowBulletin() {
  local file=$1
  echo
  echo "---- $file ----"
  if [[ -n "$(tr -d '\000-\177' <"$file")" && "$(locale charmap 2>/dev/null)" == UTF-8 ]]; then
    iconv -f CP437 -t UTF-8 "$file"
  else
    cat "$file"
  fi
  printf '\033[0m\n'
}
ShowBulletin "$(LeagueGameDir leaf3)/quoribbs.ANS"
ShowBulletin "$(LeagueGameDir leaf3)/IBBSHOF.ANS"

if ((pictures)); then
  mkdir -p doc
  for picture in "quoribbs.ANS:doc/scores-bulletin.png" "IBBSHOF.ANS:doc/hall-of-fame-bulletin.png"; do
    ansilove -q -o "${picture#*:}" "$(LeagueGameDir leaf3)/${picture%%:*}" >/dev/null ||
      LeagueFail "ansilove could not render ${picture%%:*}"
    echo "rendered ${picture#*:}"
  done
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=720,300 \
    --screenshot="$clone/doc/scores-page.png" "file://$(LeagueGameDir leaf3)/quoribbs.html" >/dev/null 2>&1 ||
    LeagueFail "chromium could not render quoribbs.html"
  echo "rendered doc/scores-page.png"
fi

echo
echo "The league is in $demo; $demo/README explains what is where."
elapsed=$(($(date +%s%3N) - started))
printf 'demo: done; wall time %d.%03d s\n' $((elapsed / 1000)) $((elapsed % 1000))
