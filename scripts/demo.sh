#!/usr/bin/env bash
# The demonstration league: builds quoribbs, lays out five bulletin-board
# systems in demo/ (each with its game directory, crashmail and binkd), sets
# every node up through SETUP and SETUPHUB, plays two months' ends and the
# first four days of the months after them over binkp on the loopback
# interface, and shows a leaf's two bulletins as a caller sees them.
#
#   bash scripts/demo.sh              the demonstration
#   bash scripts/demo.sh --pictures   and then renders both bulletins into
#                                     doc/*.png with ansilove
#
# The league stays in demo/ for a look around (see demo/README): a working
# reference set-up to copy from. A new run starts it afresh.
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
EnsureLeagueTools
source scripts/lib/fidonet_league.sh

echo "Building quoribbs ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quoribbs -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

# The league's directory. The subject of every file-attach message is the
# absolute path of the file, at most 71 characters without blanks or commas;
# the longest a node sends is <league>/leaf3/bbs/ibbs/QQ99003.DAT. When the
# clone's path does not leave room for that, the league goes to a short
# directory instead.
readonly longest_suffix=/leaf3/bbs/ibbs/QQ99003.DAT
demo=$clone/demo
if ((${#demo} + ${#longest_suffix} > 71)) || [[ "$demo" == *[[:space:],]* ]]; then
  demo=$(mktemp -d /tmp/qqdemo.XXXX)
  echo "The clone's path is too long (or holds a blank or comma) for the messages' subjects:"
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
LeagueNode coord QUOR001 1:100/1 "Harbor Lights BBS" Baltimore MD
LeagueNode hub QUOR002 1:100/2 "Rocky Ridge BBS" Denver CO coord H C
LeagueNode leaf3 QUOR003 1:100/3 "Desert Oasis BBS" Phoenix AZ hub C H
LeagueNode leaf4 QUOR004 1:100/4 "Silver Sage BBS" Reno NV hub H C
LeagueNode leaf5 QUOR005 1:100/5 "Bayou Nights BBS" "New Orleans" LA coord C C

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

echo "The end of $month1"
LeagueRound "$month1-27" "$month1-28"
echo "$month2: days 1 to 4, the Hall of Fame takes $month1's best"
LeagueRound "$month2-01" "$month2-02"
LeagueScores coord "Captain Quill:8210"
LeagueScores leaf3 "Nomad Jack:9930" "Lucy Starr:4410"
LeagueScores leaf5 "Gator Bill:11200"
LeagueRound "$month2-03" "$month2-04"
echo "The end of $month2"
LeagueScores coord "Captain Quill:24100" "Marla Vance:20950"
LeagueScores hub "Dusty Rhodes:19840" "Ironhand:23115"
LeagueScores leaf3 "Sand Viper:28760" "Nomad Jack:31020" "Lucy Starr:17305"
LeagueScores leaf4 "Ace of Spades:25480" "Pike:29990"
LeagueScores leaf5 "Gator Bill:52640" "Madame Zee:16225"
LeagueRound "$month2-27" "$month2-28"
echo "$month3: days 1 to 4, the Hall of Fame takes $month2's best"
LeagueRound "$month3-01" "$month3-02"
LeagueScores hub "Ironhand:6120"
LeagueScores leaf3 "Lucy Starr:7345" "Sand Viper:5090"
LeagueScores leaf4 "Pike:3880"
LeagueScores leaf5 "Madame Zee:6600"
LeagueRound "$month3-03" "$month3-04"
LeagueStopMailers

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

In each system's directory:

  bbs/                 the game directory: the program's directory
    quoribbs           a link to the built program (it works in the
                       directory of the path it is started by)
    qquor.cfg          the game's configuration (the BBS name, the plays
                       per day), written here in the game's place
    qqibbs.sco         the game's score file, likewise
    ibbs.cfg           written by "quoribbs SETUP" from piped answers
    ibbshub.cfg        a hub's downlinks, written by "quoribbs SETUPHUB"
    quoribbs.ANS       the scores bulletin the game shows its callers
    IBBSHOF.ANS        the Hall of Fame bulletin
    ibbs/              the program's working files
  ftn/                 the mailer's side
    crashmail.prefs    crashmail's configuration, every line explained
    binkd.cfg          binkd's configuration, every line explained
    netmail/           the *.MSG netmail area: quoribbs writes its
                       file-attach messages here, crashmail SCAN exports them
    outbound/          binkley-style outbound, written by crashmail, sent
                       by binkd
    packets/           crashmail's copies of the attached files, which binkd
                       deletes once sent
    inbound/           what binkd received from a link that gave the
                       link's password: crashmail tosses the packets, quoribbs
                       takes its files from here
    insecure/          what arrived without a password (nothing, here)
    partial/           files binkd is still receiving
    tmp/ bad/          crashmail's scratch room and its BAD area
    *.log *.console    what crashmail and binkd did; *.screen, what
                       quoribbs showed on its last run

The day's work of every system, as its event scheduler would run it:

  quoribbs OUTBOUND (or INBOUND, or on the coordinator BOTH)
  crashmail SETTINGS ftn/crashmail.prefs SCAN
  binkd -p ftn/binkd.cfg                 (crash mail: calls out and exits)
  the receiver of hold mail polls:  binkd -p -P <sender's address> its binkd.cfg
  the receiver: crashmail SETTINGS ftn/crashmail.prefs TOSS

while every system's "binkd -s ftn/binkd.cfg" answers calls. The mailer
does not honour the kill-file-sent flag (crashmail sends a copy), so every
node answered N to that question in SETUP, and quoribbs then works once a
day: the demonstration gives each of its runs the date it plays (with
libfaketime; crashmail and binkd keep the real clock). A round takes two
days: the scores go up on the first, the coordinator compiles and the
results come down on the second.

To make a real node of one of these: copy bbs/ into the game's directory
(the program itself rather than the link), ftn/ to where the mailer lives,
replace the paths, give every link its real host name and port, and give
each pair of links a password of its own.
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
fi

echo
echo "The league is in $demo; $demo/README explains what is where."
elapsed=$(($(date +%s%3N) - started))
printf 'demo: done; wall time %d.%03d s\n' $((elapsed / 1000)) $((elapsed % 1000))
