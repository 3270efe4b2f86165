#!/usr/bin/env bash
# A league over binkd alone whose nodes take a league file only from the
# system that owns its name: binkd runs quoribbs RECEIVED for every league
# file it stores. The coordinator QUOR001 (1:100/1), a Regional hub QUOR002
# (1:100/2) and two leaves under it, QUOR003 (1:100/3) and QUOR004
# (1:100/4), which also have a link of their own to each other, with its own
# password. Every link crashes its mail.
#
# Before leaf 4 sends its scores, three others send the hub a file of leaf
# 4's name, QUOR1.004: leaf 3 in its own protected session, leaf 3 again
# presenting an unlisted address first, and an outsider with no password
# (the hub's binkd stores unprotected sessions' files in its inbound too,
# as it does when inbound-nonsecure is not set). binkd keeps each under a
# new name, QUOR1.004.1 and on, and leaf 4's own file, sent twice, arrives
# as QUOR1.004.3 and QUOR1.004.4. The hub refuses the three forgeries, logs
# each with its senders and its owner, takes leaf 4's first file and leaves
# the second for its next run, which takes it. Leaf 4 then sends leaf 3, over
# their own link, a league file and a Hall of Fame file of the hub's names:
# leaf 3 refuses both. Before that, an outsider with no password sends leaf
# 3 a file of the name of the hub's league file waiting there; leaf 3's
# binkd stores it apart, in inbound-nonsecure, and runs RECEIVED for it,
# which leaves the record of the waiting file alone: leaf 3 takes the hub's
# file. Every bulletin shows the honest league.
#
# Last, leaf 3's inbound moves to a directory whose path holds a blank:
# binkd runs no command for a file stored there. CHECK says so, and the run
# that refuses the hub's next file says why it has no record of its sender.
#
# Needs binkd and faketime. Plays the quoribbs given (CTest gives its
# build's); without one, builds build/quoribbs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/prerequisites.sh
source scripts/lib/fidonet_league.sh

LeagueTestBegin "league of forged senders" binkd faketime -- "${1:-}"

LeagueNode --bso --senders coord QUOR001 1:100/1 "League Hall" Baltimore MD
LeagueNode --bso --senders hub QUOR002 1:100/2 "Hub Tavern" Denver CO coord C C
LeagueNode --bso --senders leaf3 QUOR003 1:100/3 "Leaf Three" Austin TX hub C C
LeagueNode --bso --senders leaf4 QUOR004 1:100/4 "Leaf Four" Reno NV hub C C
LeaguePlayers coord Ann:50
LeaguePlayers hub Hal:65
LeaguePlayers leaf3 Dee:90
LeaguePlayers leaf4 Gus:80
LeagueConfigure

hub_ftn=$(LeagueFtnDir hub)
leaf3_ftn=$(LeagueFtnDir leaf3)
leaf4_ftn=$(LeagueFtnDir leaf4)
sed -i "s|^inbound-nonsecure .*|inbound-nonsecure $hub_ftn/inbound|" "$hub_ftn/binkd.cfg"
echo "node 1:100/4@fidonet 127.0.0.1:${LEAGUE_PORT[leaf4]} QQ3N4" >>"$leaf3_ftn/binkd.cfg"
echo "node 1:100/3@fidonet 127.0.0.1:${LEAGUE_PORT[leaf3]} QQ3N4" >>"$leaf4_ftn/binkd.cfg"

# Impostor NAME ADDRESSES NODE_LINE: a system of its own, with leaf 3's
# settings but its own directories, presenting ADDRESSES and linked only to
# the one in NODE_LINE. Its configuration file is echoed.
Impostor() {
  local dir=$LEAGUE_DIR/$1
  mkdir -p "$dir"/{outbound,inbound,partial}
  sed -e "s|^domain fidonet .*|domain fidonet $dir/outbound 1|" -e "s|^address .*|address $2|" \
    -e "s|^log .*|log $dir/binkd.log|" -e "s|^inbound .*|inbound $dir/inbound|" \
    -e "s|^inbound-nonsecure .*|inbound-nonsecure $dir/inbound|" -e "s|^temp-inbound .*|temp-inbound $dir/partial|" \
    -e '/^listen /d' -e '/^node /d' -e '/^exec /d' "$leaf3_ftn/binkd.cfg" >"$dir/binkd.cfg"
  echo "$3" >>"$dir/binkd.cfg"
  echo "$dir/binkd.cfg"
}

# Send CONFIG ADDRESS FILE...: the system of that binkd configuration calls
# ADDRESS (of zone 1) and sends it the files, which binkd deletes once sent.
Send() {
  local config=$1 address=$2 outbound net node file
  shift 2
  outbound=$(sed -n 's/^domain fidonet \([^ ]*\) .*/\1/p' "$config")
  net=${address#*:} && node=${net#*/} && net=${net%/*}
  printf '^%s\r\n' "$@" >"$outbound/$(printf '%04x%04x' "$net" "$node").clo"
  LeagueSay "      binkd: $(sed -n 's/^address //p' "$config") sends $address ${*##*/}"
  timeout "$LEAGUE_TIMEOUT" binkd -p "$config" >>"$config.console" 2>&1 || LeagueFail "binkd of $config calling $address"
  for file in "$@"; do
    [[ ! -e "$file" ]] || LeagueFail "$config did not send $file (see its log)"
  done
}

# Forged NAME LINE...: a file of that name with those lines, CR LF each, in
# a directory of its own.
Forged() {
  local dir
  dir=$(mktemp -d "$LEAGUE_DIR/forged.XXXX")
  printf '%s\r\n' "${@:2}" >"$dir/$1"
  echo "$dir/$1"
}

# ExpectLogLines NAME LINE...: each line in the node's log, which is then
# removed.
ExpectLogLines() {
  local log line
  log=$(LeagueGameDir "$1")/quoribbs.log
  shift
  for line in "$@"; do
    grep -qF -- "$line" "$log" || LeagueFail "$log does not say: $line"$'\n'"$(cat "$log")"
  done
  rm "$log"
}

# ExpectInbound NAME FILE...: exactly these files in the node's inbound.
ExpectInbound() {
  local actual expected
  actual=$(find "$(LeagueFtnDir "$1")/inbound" -type f -printf '%f\n' | sort)
  expected=$(printf '%s\n' "${@:2}" | sort)
  [[ "$actual" == "$expected" ]] || LeagueFail "$1's inbound holds"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
}

LeagueStartMailers
day=2024-03-29
# Each forgery is of a size of its own, and of another size than leaf 4's
# files: binkd skips a file of a name and size (and time, to the second)
# that it already has.
fake_scores=('"10"' '"5"' '"Mal",99,"Leaf Four","Reno NV"' '"Max",98,"Leaf Four","Reno NV"')
hub_link="node 1:100/2@fidonet 127.0.0.1:${LEAGUE_PORT[hub]}"

echo "Three systems send the hub a file of leaf 4's name"
Send "$leaf3_ftn/binkd.cfg" 1:100/2 "$(Forged QUOR1.004 "${fake_scores[@]}")"
unlisted_first=$(Impostor unlisted-first "1:100/99@fidonet 1:100/3@fidonet" "$hub_link $(LeagueLinkPassword leaf3 hub)")
Send "$unlisted_first" 1:100/2 "$(Forged QUOR1.004 "${fake_scores[@]}" '"Moe",97,"Leaf Four","Reno NV"')"
outsider=$(Impostor outsider 1:100/77@fidonet "$hub_link -")
Send "$outsider" 1:100/2 \
  "$(Forged QUOR1.004 "${fake_scores[@]}" '"Moe",97,"Leaf Four","Reno NV"' '"Mia",96,"Leaf Four","Reno NV"')"

echo "The leaves send their scores; leaf 4's goes twice, the second time mended"
LeagueRun leaf3 $day OUTBOUND
LeagueMail leaf3
LeagueRun leaf4 $day OUTBOUND
again=$(mktemp -d "$LEAGUE_DIR/again.XXXX")
# Sent again with Gus's score mended, which the league must show.
sed 's/"Gus",80,/"Gus",100,/' "$(LeagueGameDir leaf4)/QUOR1.004" >"$again/QUOR1.004"
LeagueMail leaf4
Send "$leaf4_ftn/binkd.cfg" 1:100/2 "$again/QUOR1.004"
ExpectInbound hub QUOR1.003 QUOR1.004 QUOR1.004.1 QUOR1.004.2 QUOR1.004.3 QUOR1.004.4

echo "The hub refuses the forgeries and takes leaf 4's files in their turn"
LeagueRun --refusing hub $day OUTBOUND
owner="Not proven to come from its owner 1:100/4: "
ExpectLogLines hub "File Accessed: $hub_ftn/inbound/QUOR1.004"$'\r' "${owner}sent by 1:100/3@fidonet"$'\r' \
  "File Accessed: $hub_ftn/inbound/QUOR1.004.1"$'\r' "${owner}sent by 1:100/99@fidonet 1:100/3@fidonet"$'\r' \
  "File Accessed: $hub_ftn/inbound/QUOR1.004.2"$'\r' \
  "${owner}sent by 1:100/77@fidonet in a session without a password"$'\r'
ExpectInbound hub QUOR1.004.bad QUOR1.004.1.bad QUOR1.004.2.bad QUOR1.004.4
LeagueMail hub
LeagueRun hub $day OUTBOUND
ExpectInbound hub QUOR1.004.bad QUOR1.004.1.bad QUOR1.004.2.bad
LeagueMail hub

echo "The league comes down; leaf 4 sends leaf 3 files of the hub's names"
LeagueRun coord $day BOTH
LeagueMail coord
LeagueRun hub $day INBOUND
LeagueMail hub
genuine=$(cd "$leaf3_ftn/inbound" && echo QQ*003.DAT)
[[ -f "$leaf3_ftn/inbound/$genuine" ]] || LeagueFail "leaf 3's inbound holds not one league file of the hub but: $genuine"
outsider=$(Impostor outsider3 1:100/78@fidonet "node 1:100/3@fidonet 127.0.0.1:${LEAGUE_PORT[leaf3]} -")
Send "$outsider" 1:100/3 "$(Forged "$genuine" '"Mal",99,"Leaf Four","Reno NV"')"
[[ -f "$leaf3_ftn/insecure/$genuine" ]] || LeagueFail "leaf 3's binkd did not store the outsider's $genuine apart"
grep -qF "insecure/$genuine is not the file $genuine of the inbound directory" "$leaf3_ftn/binkd.console" ||
  LeagueFail "RECEIVED on leaf 3 did not pass over the outsider's $genuine (see $leaf3_ftn/binkd.console)"
Send "$leaf4_ftn/binkd.cfg" 1:100/3 "$(Forged QQ99003.DAT '"Mal",99,"Leaf Four","Reno NV"')" \
  "$(Forged QHOF003.DAT '"3/2024","Mal",99,"Leaf Four","Reno NV"')"
LeagueRun --refusing leaf3 $day INBOUND
owner="Not proven to come from its owner 1:100/2: sent by 1:100/4@fidonet"$'\r'
ExpectLogLines leaf3 "File Accessed: $leaf3_ftn/inbound/QHOF003.DAT"$'\r' \
  "File Accessed: $leaf3_ftn/inbound/QQ99003.DAT"$'\r' "$owner"
ExpectInbound leaf3 QHOF003.DAT.bad QQ99003.DAT.bad
LeagueRun leaf4 $day INBOUND

honest=("1 Gus 100 Leaf Four Reno NV" "2 Dee 90 Leaf Three Austin TX" "3 Hal 65 Hub Tavern Denver CO"
  "4 Ann 50 League Hall Baltimore MD")
for node in coord leaf3 leaf4; do
  LeagueExpectRows "$(LeagueGameDir "$node")/quoribbs.ANS" "${honest[@]}"
done
! grep -qs Mal "$(LeagueGameDir leaf3)/IBBSHOF.ANS" || LeagueFail "leaf 3's Hall of Fame shows the forged one"

echo "Leaf 3's inbound moves to a path that binkd passes to no command"
LeagueStopMailers
mkdir "$leaf3_ftn/in box"
sed -i "s|^inbound .*|inbound \"$leaf3_ftn/in box\"|" "$leaf3_ftn/binkd.cfg"
sed -i "s|^$leaf3_ftn/inbound\r\$|$leaf3_ftn/in box\r|" "$(LeagueGameDir leaf3)/ibbs.cfg"
grep -q "in box" "$(LeagueGameDir leaf3)/ibbs.cfg" || LeagueFail "leaf 3's ibbs.cfg names no new inbound"
LeagueStartMailers
status=0
"$(LeagueGameDir leaf3)/quoribbs" CHECK >"$leaf3_ftn/check.screen" 2>&1 || status=$?
((status == 1)) || LeagueFail "CHECK on leaf 3 ended with status $status (see $leaf3_ftn/check.screen)"
grep -qF "PROBLEM: the inbound directory's path $leaf3_ftn/in box holds characters other than" "$leaf3_ftn/check.screen" ||
  LeagueFail "CHECK on leaf 3 does not name its inbound's path (see $leaf3_ftn/check.screen)"
Send "$hub_ftn/binkd.cfg" 1:100/3 "$(Forged QQ98003.DAT '"Dee",90,"Leaf Three","Austin TX"')"
grep -q "Security problem. Execution aborted" "$leaf3_ftn/binkd.log" ||
  LeagueFail "binkd of leaf 3 ran RECEIVED for a path with a blank (see $leaf3_ftn/binkd.log)"
LeagueRun --refusing leaf3 2024-03-30 INBOUND
ExpectLogLines leaf3 "File Accessed: $leaf3_ftn/in box/QQ98003.DAT"$'\r' "Not proven to come from its owner 1:100/2: \
no record of its sender (binkd runs no command for a file whose path holds anything but letters, digits and ._-:/@\\)"$'\r'

rm "$leaf3_ftn/in box/QQ98003.DAT.bad" "$hub_ftn"/inbound/*.bad "$leaf3_ftn"/inbound/*.bad "$leaf3_ftn/insecure/$genuine"
LeagueExpectNothingLeft
