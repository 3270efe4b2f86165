# shellcheck shell=bash
# Sourced: a league of quoribbs nodes on one machine, every node a system of
# its own with its game directory and a binkd mailer that talks binkp to its
# links over the loopback interface. A node hands its files to the mailer
# one of two ways: as *.msg file-attach netmail that a crashmail tosser
# exports (the default), or straight into binkd's binkley-style outbound
# (LeagueNode --bso), with no tosser at all.
#
#   LeagueInit DIR QUORIBBS           the league's directory and the program
#   LeagueNode [--bso] [--senders] [--game-dir DIR] NAME ...
#                                     a node (see LeagueNode below)
#   LeaguePlayers NAME Ann:50 ...     the node's game score file, a month under way
#   LeagueScores NAME Ivy:35 ...      players who scored since the month began
#   LeagueConfigure                   ports, passwords, crashmail and binkd
#                                     configurations, SETUP and SETUPHUB
#   LeagueStartMailers                every node's binkd answering calls
#   LeagueRound UP_DATE DOWN_DATE     a round of the league (see LeagueRound),
#                                     made of LeagueRun and LeagueMail steps
#   LeagueStopMailers                 stops what LeagueStartMailers started
#   LeagueBulletinText FILE           a bulletin without its colours
#
# Every failure ends the script through LeagueFail with a message on standard
# error and status 1. Dates are YYYY-MM-DD; quoribbs alone runs on them, under
# libfaketime; crashmail and binkd keep the real clock.

LEAGUE_DIR=
LEAGUE_PROGRAM=
LEAGUE_NODES=()          # node names, in the order they were added
declare -gA LEAGUE_ID=() LEAGUE_ADDRESS=() LEAGUE_BBS=() LEAGUE_CITY=() LEAGUE_STATE=()
declare -gA LEAGUE_HUB=()         # name of the node's hub; empty on the coordinator
declare -gA LEAGUE_UP_FLAVOUR=()  # H or C: how the node sends to its hub
declare -gA LEAGUE_DOWN_FLAVOUR=() # H or C: how its hub sends to the node
declare -gA LEAGUE_PORT=()
declare -gA LEAGUE_WAY=()         # bso or msg: how quoribbs hands files to the mailer
declare -gA LEAGUE_GAME_DIR=()    # the game directory, when not <league>/<name>/bbs
declare -gA LEAGUE_SENDERS=()     # 1: binkd runs quoribbs RECEIVED, and the node takes files only from their owners
LEAGUE_MAILER_PIDS=()
# No run of a program waits longer than this many seconds.
LEAGUE_TIMEOUT=60

LeagueFail() {
  echo "league: FAILED: $*" >&2
  exit 1
}

LeagueSay() {
  echo "  $*"
}

LeagueInit() {
  LEAGUE_DIR=$1
  LEAGUE_PROGRAM=$2
  [[ -x "$LEAGUE_PROGRAM" ]] || LeagueFail "no program at $LEAGUE_PROGRAM"
  mkdir -p "$LEAGUE_DIR" || LeagueFail "cannot make $LEAGUE_DIR"
  LEAGUE_NODES=()
}

# Paths of a node's directories and files.
LeagueGameDir() { echo "${LEAGUE_GAME_DIR[$1]:-$LEAGUE_DIR/$1/bbs}"; }
LeagueFtnDir() { echo "$LEAGUE_DIR/$1/ftn"; }

# LeagueNode [--bso] [--senders] [--game-dir DIR] NAME GAME_ID ADDRESS BBS_NAME
#            CITY STATE [HUB UP_FLAVOUR DOWN_FLAVOUR]
# A node: its game directory with a link to the program and the game's
# configuration, and its mailer's directories. The coordinator (a game
# identifier ending in 001) names no hub. --bso: quoribbs writes into binkd's
# outbound itself and the node has no crashmail; --senders: binkd tells
# quoribbs who sent each league file (RECEIVED), and the node takes a league
# file only from its owner; --game-dir: the game directory somewhere else
# than <league>/<name>/bbs.
LeagueNode() {
  local way=msg game_dir= senders=
  while [[ "${1:-}" == --* ]]; do
    case $1 in
      --bso) way=bso && shift ;;
      --senders) senders=1 && shift ;;
      --game-dir) game_dir=$2 && shift 2 ;;
      *) LeagueFail "LeagueNode: unknown option $1" ;;
    esac
  done
  local name=$1
  LEAGUE_WAY[$name]=$way
  LEAGUE_SENDERS[$name]=$senders
  [[ -n "$game_dir" ]] && LEAGUE_GAME_DIR[$name]=$game_dir
  LEAGUE_NODES+=("$name")
  LEAGUE_ID[$name]=$2
  LEAGUE_ADDRESS[$name]=$3
  LEAGUE_BBS[$name]=$4
  LEAGUE_CITY[$name]=$5
  LEAGUE_STATE[$name]=$6
  LEAGUE_HUB[$name]=${7:-}
  LEAGUE_UP_FLAVOUR[$name]=${8:-}
  LEAGUE_DOWN_FLAVOUR[$name]=${9:-}
  local game ftn
  game=$(LeagueGameDir "$name")
  ftn=$(LeagueFtnDir "$name")
  if [[ $way == bso ]]; then
    mkdir -p "$game" "$ftn"/{inbound,insecure,partial,outbound}
  else
    mkdir -p "$game" "$ftn"/{netmail,inbound,insecure,partial,outbound,packets,tmp,bad}
  fi || LeagueFail "cannot lay out $LEAGUE_DIR/$name"
  # The program works in the directory of the path it is started by, so
  # every node has a link of its own.
  ln -sfn "$LEAGUE_PROGRAM" "$game/quoribbs"
  # The game's configuration: the BBS name, four values of the game's own,
  # and the two plays-per-day values that every node of a league shares.
  printf '"%s",1,2,3,4,"10","5"\r\n' "$4" >"$game/qquor.cfg"
}

# LeaguePlayers NAME PLAYER:SCORE ... — the game's score file as the game
# keeps it during a month: the two summary records, then one per player.
LeaguePlayers() {
  local name=$1 player
  shift
  {
    printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n'
    for player in "$@"; do
      printf '"%s",%s,0,0,""\r\n' "${player%:*}" "${player##*:}"
    done
  } >"$(LeagueGameDir "$name")/qqibbs.sco"
}

# LeagueScores NAME PLAYER:SCORE ... — scores made since the month began,
# written into the score file as the game keeps it: a player's record
# changes in place, a new player's record is added at the end.
LeagueScores() {
  local name=$1 player file
  shift
  file="$(LeagueGameDir "$name")/qqibbs.sco"
  for player in "$@"; do
    awk -v name="${player%:*}" -v score="${player##*:}" '
      BEGIN { record = "\"" name "\"," score ",0,0,\"\"\r" }
      index($0, "\"" name "\",") == 1 { print record; found = 1; next }
      { print }
      END { if (!found) print record }
    ' "$file" >"$file.new" && mv "$file.new" "$file"
  done
}

# The nodes that hub from NAME, in the order they were added.
LeagueDownlinks() {
  local node
  for node in "${LEAGUE_NODES[@]}"; do
    [[ "${LEAGUE_HUB[$node]}" == "$1" ]] && echo "$node"
  done
}

LeagueCoordinator() {
  local node
  for node in "${LEAGUE_NODES[@]}"; do
    [[ -z "${LEAGUE_HUB[$node]}" ]] && echo "$node" && return
  done
}

# The node at a zone:net/node address, or nothing.
LeagueNodeAt() {
  local node
  for node in "${LEAGUE_NODES[@]}"; do
    [[ "${LEAGUE_ADDRESS[$node]}" == "$1" ]] && echo "$node" && return
  done
}

# The session password of the link between two nodes, one of them the
# other's hub, the same whichever is named first: one word of at most eight
# characters, the most crashmail's packet password holds.
LeagueLinkPassword() {
  local downlink=$1 hub=$2
  [[ "${LEAGUE_HUB[$hub]}" == "$downlink" ]] && downlink=$2 hub=$1
  echo "QQ${LEAGUE_ADDRESS[$downlink]##*/}X${LEAGUE_ADDRESS[$hub]##*/}"
}

# Free TCP ports on 127.0.0.1, one a line. All are held open while they are
# chosen, so that no two are the same.
LeagueFreePorts() {
  local count=$1
  if command -v python3 >/dev/null 2>&1; then
    python3 -c '
import socket, sys
held = []
for _ in range(int(sys.argv[1])):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
    print(s.getsockname()[1])
' "$count" && return
  fi
  # Without python: ports nobody answers on, from a random start.
  local port=$((20000 + RANDOM % 30000)) found=0
  while ((found < count && port < 65000)); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      found=$((found + 1))
    fi
    port=$((port + 1))
  done
}

# Every link of a node: its hub and the nodes hubbing from it.
LeagueLinks() {
  [[ -n "${LEAGUE_HUB[$1]}" ]] && echo "${LEAGUE_HUB[$1]}"
  LeagueDownlinks "$1"
}

LeagueWriteCrashmailPrefs() {
  local name=$1 ftn link password
  ftn=$(LeagueFtnDir "$name")
  local address=${LEAGUE_ADDRESS[$name]}
  {
    cat <<EOF
; crashmail configuration of ${LEAGUE_BBS[$name]} ($address).
; Run as: crashmail SETTINGS $ftn/crashmail.prefs SCAN   (after quoribbs)
;         crashmail SETTINGS $ftn/crashmail.prefs TOSS   (after binkd received)

; Who writes the messages crashmail makes itself (bounces and the like).
SYSOP "Sysop of ${LEAGUE_BBS[$name]}"
; What crashmail did, for the sysop.
LOGFILE "$ftn/crashmail.log"
LOGLEVEL 3
; Its counts of messages per area and per link (crashstats reads them).
STATSFILE "$ftn/crashmail.stats"

; Where binkd leaves what it received from a link that gave its password:
; TOSS unpacks the mail packets found here. quoribbs's inbound directory is
; this one too; crashmail leaves the attached files alone.
INBOUND "$ftn/inbound"
; The binkley-style outbound binkd sends from: SCAN writes a packet
; (<net><node>.?ut) and an attach list (<net><node>.?lo) here, in hex, ?
; being the flavour (h hold, c crash). Other zones go to outbound.<zone>.
OUTBOUND "$ftn/outbound"
; Scratch room for unpacking and for packets being built.
TEMPDIR "$ftn/tmp"
CREATEPKTDIR "$ftn/tmp"
; Where SCAN copies every attached file before listing the copy for binkd,
; which deletes the copy once sent. Never the game directory: a file
; copied onto itself is left empty.
PACKETDIR "$ftn/packets"

; Delete an exported message that has the Kill/sent attribute, as quoribbs's
; messages do: without this they would stay and go again on the next SCAN.
ALLOWKILLSENT

; This system's address.
AKA $address
DOMAIN "fidonet"

EOF
    echo "; The links: mail packets to them carry the link's password."
    for link in $(LeagueLinks "$name"); do
      password=$(LeagueLinkPassword "$name" "$link")
      echo "NODE ${LEAGUE_ADDRESS[$link]} \"\" \"$password\""
    done
    echo
    echo "; Netmail to a link goes straight to it. Without a route crashmail drops"
    echo "; the message (\"No routing configured - message lost\")."
    for link in $(LeagueLinks "$name"); do
      echo "ROUTE \"${LEAGUE_ADDRESS[$link]}\" \"${LEAGUE_ADDRESS[$link]}\" $address"
    done
    cat <<EOF

; The netmail area quoribbs writes its file-attach messages into (N.msg,
; from 2.msg on; crashmail never exports 1.msg). The messages it receives
; carry no text and are dropped as empty netmail: the file each one
; announces is what counts, and binkd has already put it in the inbound.
NETMAIL "NETMAIL" $address MSG "$ftn/netmail"
; Messages crashmail cannot place.
AREA "BAD" $address MSG "$ftn/bad"
EOF
  } >"$ftn/crashmail.prefs"
}

LeagueZone() { echo "${LEAGUE_ADDRESS[$1]%%:*}"; }

LeagueWriteBinkdConfig() {
  local name=$1 ftn link password
  ftn=$(LeagueFtnDir "$name")
  {
    echo "# binkd configuration of ${LEAGUE_BBS[$name]} (${LEAGUE_ADDRESS[$name]})."
    if [[ ${LEAGUE_WAY[$name]} == bso ]]; then
      cat <<EOF
# quoribbs hands its files straight to binkd: SETUP's netmail directory was
# answered BSO:$ftn/outbound and kill-file-sent Y.
# quoribbs lists each file in an attach list there; binkd sends it and then
# deletes the file ("^") and the list. No tosser takes part.
EOF
    else
      cat <<EOF
# quoribbs writes *.msg file-attach netmail, crashmail SCAN exports it into
# the outbound below with a copy of each file, and binkd sends from there.
EOF
    fi
    cat <<EOF
# Answer calls:      binkd -s $ftn/binkd.cfg
# Send crash mail:   binkd -p $ftn/binkd.cfg     (calls, sends, exits)
# Fetch hold mail:   binkd -p -P <link address> $ftn/binkd.cfg

# The outbound of this system's own zone ($(LeagueZone "$name")); mail for another zone
# goes in outbound.<zone as three hex digits> beside it (outbound.001, ...).
domain fidonet $ftn/outbound $(LeagueZone "$name")
address ${LEAGUE_ADDRESS[$name]}@fidonet
# Told to the other side at the start of a session.
sysname "${LEAGUE_BBS[$name]}"
sysop "Sysop of ${LEAGUE_BBS[$name]}"
location "${LEAGUE_CITY[$name]} ${LEAGUE_STATE[$name]}"
nodeinfo 115200,TCP,BINKP

# Where this system answers calls: loopback only, a port of its own.
listen 127.0.0.1:${LEAGUE_PORT[$name]}

# What binkd did; the console gets only the important lines.
log $ftn/binkd.log
loglevel 4
conlog 2

# Files from a link that gave its password land in inbound, the directory
# quoribbs takes its files from; anything else lands apart.
inbound $ftn/inbound
inbound-nonsecure $ftn/insecure
# Files still arriving stay here, out of quoribbs's sight.
temp-inbound $ftn/partial
kill-dup-partial-files

# A busy flag (<net><node>.bsy) older than this many seconds is taken for
# one left by a program that died, and removed. quoribbs makes the flag
# while it writes an attach list, for a moment.
kill-old-bsy 43200

# Nothing is sent to a caller that gave no password.
send-if-pwd

EOF
    if [[ -n ${LEAGUE_SENDERS[$name]} ]]; then
      cat <<EOF
# Right after it stores a league file, binkd runs quoribbs RECEIVED with
# whether the session had a password (*P), the file (*F) and every address
# the sender presented (*A*), and waits for it: quoribbs then takes the file
# only from the system that owns its name. The masks are matched against
# the whole path; the last two also catch a second file of a name, which
# binkd stores as NAME.1.
exec "!'$(LeagueGameDir "$name")/quoribbs' RECEIVED *P *F *A*" *QUOR*.* *qibbshof.* *QQ*.DAT* *QHOF*.DAT*

EOF
    fi
    echo "# The links: address, where it answers, the session password."
    for link in $(LeagueLinks "$name"); do
      password=$(LeagueLinkPassword "$name" "$link")
      echo "node ${LEAGUE_ADDRESS[$link]}@fidonet 127.0.0.1:${LEAGUE_PORT[$link]} $password"
    done
  } >"$ftn/binkd.cfg"
}

# SETUP and SETUPHUB with the answers a sysop would type.
LeagueSetUpNode() {
  local name=$1 game ftn hub answers=()
  game=$(LeagueGameDir "$name")
  ftn=$(LeagueFtnDir "$name")
  hub=${LEAGUE_HUB[$name]}
  answers=("${LEAGUE_ID[$name]}" "${LEAGUE_ADDRESS[$name]}")
  [[ -n "$hub" ]] && answers+=("${LEAGUE_ID[$hub]}" "${LEAGUE_ADDRESS[$hub]}" "${LEAGUE_UP_FLAVOUR[$name]}")
  if [[ ${LEAGUE_WAY[$name]} == bso ]]; then
    # Straight into binkd's outbound: binkd deletes each file once sent, so
    # the mailer honours kill-file-sent, "Y".
    answers+=("BSO:$ftn/outbound" "$ftn/inbound" "${LEAGUE_CITY[$name]}" "${LEAGUE_STATE[$name]}" Y Y)
  else
    # crashmail sends a copy of every attached file and binkd deletes only
    # the copy: the mailer does not honour kill-file-sent, so "N".
    answers+=("$ftn/netmail" "$ftn/inbound" "${LEAGUE_CITY[$name]}" "${LEAGUE_STATE[$name]}" N Y)
  fi
  # The answers are kept beside the node, as a record of what was typed
  # and for a sysop to set up a node the same way: quoribbs SETUP <setup.answers
  printf '%s\n' "${answers[@]}" >"$LEAGUE_DIR/$name/setup.answers"
  timeout "$LEAGUE_TIMEOUT" "$game/quoribbs" SETUP <"$LEAGUE_DIR/$name/setup.answers" >"$ftn/setup.screen" 2>&1 ||
    LeagueFail "SETUP of $name (see $ftn/setup.screen)"
  [[ -f "$game/ibbs.cfg" ]] || LeagueFail "SETUP of $name wrote no ibbs.cfg"

  local downlink code
  answers=()
  for downlink in $(LeagueDownlinks "$name"); do
    code=${LEAGUE_ID[$downlink]: -3}
    answers+=(A "$code" "${LEAGUE_BBS[$downlink]}" "${LEAGUE_ADDRESS[$downlink]}" "${LEAGUE_DOWN_FLAVOUR[$downlink]}")
  done
  if ((${#answers[@]} > 0)); then
    printf '%s\n' "${answers[@]}" E >"$LEAGUE_DIR/$name/setuphub.answers"
    timeout "$LEAGUE_TIMEOUT" "$game/quoribbs" SETUPHUB <"$LEAGUE_DIR/$name/setuphub.answers" >"$ftn/setuphub.screen" 2>&1 ||
      LeagueFail "SETUPHUB of $name (see $ftn/setuphub.screen)"
  fi
}

LeagueConfigure() {
  local ports name i=0
  mapfile -t ports < <(LeagueFreePorts "${#LEAGUE_NODES[@]}")
  ((${#ports[@]} == ${#LEAGUE_NODES[@]})) || LeagueFail "found no free loopback ports"
  for name in "${LEAGUE_NODES[@]}"; do
    LEAGUE_PORT[$name]=${ports[$i]}
    i=$((i + 1))
  done
  for name in "${LEAGUE_NODES[@]}"; do
    [[ ${LEAGUE_WAY[$name]} == msg ]] && LeagueWriteCrashmailPrefs "$name"
    LeagueWriteBinkdConfig "$name"
    LeagueSetUpNode "$name"
    # The sender register, made before any file arrives: from now on the
    # node refuses a league file that binkd did not report.
    if [[ -n ${LEAGUE_SENDERS[$name]} ]]; then
      "$(LeagueGameDir "$name")/quoribbs" RECEIVED >/dev/null || LeagueFail "quoribbs RECEIVED on $name"
    fi
  done
}

# Every node's binkd answering calls on its port, started in the background;
# their process ids are kept for LeagueStopMailers. Each must say in its log
# that it listens within ten seconds.
LeagueStartMailers() {
  local name ftn tries
  local -A before=() pids=()
  for name in "${LEAGUE_NODES[@]}"; do
    ftn=$(LeagueFtnDir "$name")
    before[$name]=$(LeagueListenLines "$name")
    binkd -s "$ftn/binkd.cfg" >>"$ftn/binkd.console" 2>&1 &
    pids[$name]=$!
    LEAGUE_MAILER_PIDS+=($!)
  done
  for name in "${LEAGUE_NODES[@]}"; do
    ftn=$(LeagueFtnDir "$name")
    for ((tries = 0; tries <= 100; tries++)); do
      (($(LeagueListenLines "$name") > ${before[$name]})) && break
      kill -0 "${pids[$name]}" 2>/dev/null ||
        LeagueFail "binkd of $name ended at start (see $ftn/binkd.console)"
      ((tries < 100)) || LeagueFail "binkd of $name does not listen on 127.0.0.1:${LEAGUE_PORT[$name]} (see $ftn/binkd.log)"
      sleep 0.1
    done
  done
}

# How often the node's binkd log says it listens on the node's port.
LeagueListenLines() {
  local log
  log="$(LeagueFtnDir "$1")/binkd.log"
  [[ -f "$log" ]] || { echo 0; return; }
  grep -c "listen on 127.0.0.1:${LEAGUE_PORT[$1]}\$" "$log" || true
}

LeagueStopMailers() {
  local pid
  for pid in "${LEAGUE_MAILER_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${LEAGUE_MAILER_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  LEAGUE_MAILER_PIDS=()
}

# LeagueRun [--refusing] NAME DATE COMMAND: quoribbs on the node, the clock
# at noon of DATE. It must end with status 0 and no entry in its log; with
# --refusing, with status 1 and a log, which it leaves for the caller to
# read and remove: the run set received files aside. The rate makes
# the program's pauses, meant for a person watching, twenty times shorter;
# its clock runs on that much faster, which stays within the day. The files'
# times stay the real ones (NO_FAKE_STAT): a received file is known by the
# time binkd wrote it, as RECEIVED saw it.
LeagueRun() {
  local expected=0
  [[ $1 == --refusing ]] && expected=1 && shift
  local name=$1 date=$2 command=$3 game ftn status=0
  game=$(LeagueGameDir "$name")
  ftn=$(LeagueFtnDir "$name")
  LeagueSay "$date $name: quoribbs $command"
  NO_FAKE_STAT=1 timeout "$LEAGUE_TIMEOUT" faketime -f "@$date 12:00:00 x20" "$game/quoribbs" "$command" </dev/null >"$ftn/last-run.screen" 2>&1 ||
    status=$?
  ((status == expected)) ||
    LeagueFail "quoribbs $command on $name ended with status $status, not $expected (screen in $ftn/last-run.screen)"
  if ((expected)); then
    [[ -f "$game/quoribbs.log" ]] || LeagueFail "quoribbs $command on $name wrote no log"
  elif [[ -f "$game/quoribbs.log" ]]; then
    cat "$game/quoribbs.log" >&2
    LeagueFail "quoribbs $command on $name wrote its log $game/quoribbs.log"
  fi
}

# The files a binkley attach list names, one a line, without the prefix
# that says what to do with the file once sent.
LeagueAttachList() {
  sed -e 's/\r$//' -e 's/^[#^~-]//' "$1"
}

# LeagueMail NAME: the mailer's work after quoribbs ran on the node: on a
# node of the *.msg way crashmail exports the messages first; binkd carries
# the attach lists to each link (calling out for crash mail, the link
# polling for hold mail), and crashmail on a receiving *.msg node tosses the
# packets. Judged by files: every message gone from the netmail area, every
# attach list sent, every file arrived, and on a node of the outbound way
# every file sent deleted by binkd, as kill-file-sent asks.
LeagueMail() {
  local name=$1 ftn left
  ftn=$(LeagueFtnDir "$name")
  if [[ ${LEAGUE_WAY[$name]} == msg ]]; then
    timeout "$LEAGUE_TIMEOUT" crashmail SETTINGS "$ftn/crashmail.prefs" SCAN >>"$ftn/crashmail.console" 2>&1 ||
      LeagueFail "crashmail SCAN on $name (see $ftn/crashmail.console)"
    left=$(find "$ftn/netmail" -maxdepth 1 -iname '*.msg' ! -name 1.msg -printf '%f ')
    [[ -z "$left" ]] || LeagueFail "crashmail on $name did not export $left(see $ftn/crashmail.log)"
  fi

  local flow dir zone netnode dest flavour file call=0
  local -a dests=() expected=() attached=()
  for flow in "$ftn"/outbound/*.?lo "$ftn"/outbound.*/*.?lo; do
    [[ -f "$flow" ]] || continue
    dir=$(basename "$(dirname "$flow")")
    zone=$(LeagueZone "$name")
    [[ "$dir" == outbound.* ]] && zone=$((16#${dir#outbound.}))
    netnode=$(basename "$flow")
    dest=$(LeagueNodeAt "$zone:$((16#${netnode:0:4}))/$((16#${netnode:4:4}))")
    [[ -n "$dest" ]] || LeagueFail "$name wrote $flow for a system outside the league"
    flavour=${netnode:9:1}
    while IFS= read -r file; do
      [[ -n "$file" ]] || continue
      expected+=("$dest:$(basename "$file")")
      attached+=("$file")
    done < <(LeagueAttachList "$flow")
    dests+=("$dest")
    if [[ "$flavour" == h ]]; then
      LeagueSay "      binkd: ${dest} polls ${name} for hold mail"
      timeout "$LEAGUE_TIMEOUT" binkd -p -P "${LEAGUE_ADDRESS[$name]}@fidonet" "$(LeagueFtnDir "$dest")/binkd.cfg" \
        >>"$(LeagueFtnDir "$dest")/binkd.console" 2>&1 ||
        LeagueFail "binkd of $dest polling $name (see $(LeagueFtnDir "$dest")/binkd.log)"
    else
      call=1
    fi
  done
  if ((call)); then
    LeagueSay "      binkd: ${name} calls out with crash mail"
    timeout "$LEAGUE_TIMEOUT" binkd -p "$ftn/binkd.cfg" >>"$ftn/binkd.console" 2>&1 ||
      LeagueFail "binkd of $name calling out (see $ftn/binkd.log)"
  fi

  left=$(find "$ftn"/outbound* -type f ! -name '*.bsy' ! -name '*.try' -printf '%f ' 2>/dev/null)
  [[ -z "$left" ]] || LeagueFail "binkd of $name left $left unsent (see $ftn/binkd.log)"
  if [[ ${LEAGUE_WAY[$name]} == bso ]]; then
    for file in "${attached[@]}"; do
      [[ ! -e "$file" ]] || LeagueFail "binkd of $name sent $file but did not delete it (see $ftn/binkd.log)"
    done
  fi
  local item
  for item in "${expected[@]}"; do
    dest=${item%%:*}
    file=${item#*:}
    [[ -f "$(LeagueFtnDir "$dest")/inbound/$file" ]] ||
      LeagueFail "$file from $name did not reach the inbound of $dest (see $(LeagueFtnDir "$dest")/binkd.log)"
    LeagueSay "      $file: $name -> $dest"
  done
  for dest in $(printf '%s\n' "${dests[@]}" | sort -u); do
    [[ ${LEAGUE_WAY[$dest]} == msg ]] || continue
    timeout "$LEAGUE_TIMEOUT" crashmail SETTINGS "$(LeagueFtnDir "$dest")/crashmail.prefs" TOSS >>"$(LeagueFtnDir "$dest")/crashmail.console" 2>&1 ||
      LeagueFail "crashmail TOSS on $dest (see $(LeagueFtnDir "$dest")/crashmail.console)"
  done
}

# The nodes below NAME, every downlink before its hub (the order scores go
# up in), and every hub before its downlinks (the order results come down).
LeagueBelowUpwards() {
  local downlink
  for downlink in $(LeagueDownlinks "$1"); do
    LeagueBelowUpwards "$downlink"
    echo "$downlink"
  done
}
LeagueBelowDownwards() {
  local downlink
  for downlink in $(LeagueDownlinks "$1"); do
    echo "$downlink"
    LeagueBelowDownwards "$downlink"
  done
}

# LeagueRound UP_DATE DOWN_DATE: one round of the league as the systems'
# event schedulers run it, the mailer working after every run. A node whose
# mailer does not honour kill-file-sent works once a day of the month, so a
# round takes two days: on the first the scores go up, leaves before their
# hubs; on the second the coordinator compiles the league (and on day 4 of a
# month the Hall of Fame) and the results come down, hubs before their
# downlinks.
LeagueRound() {
  local up=$1 down=$2 node coordinator
  coordinator=$(LeagueCoordinator)
  for node in $(LeagueBelowUpwards "$coordinator"); do
    LeagueRun "$node" "$up" OUTBOUND
    LeagueMail "$node"
  done
  LeagueRun "$coordinator" "$down" BOTH
  LeagueMail "$coordinator"
  for node in $(LeagueBelowDownwards "$coordinator"); do
    LeagueRun "$node" "$down" INBOUND
    LeagueMail "$node"
  done
}

# A bulletin as text: the ANSI sequences taken out, CR LF made LF.
LeagueBulletinText() {
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r$//' "$1"
}

# LeagueTestBegin LABEL TOOL... [-- QUORIBBS]: the start of a league test
# script, run from the clone's top directory: fails unless the tools are
# installed, takes the quoribbs given (CTest gives its build's) or builds
# build/quoribbs, and lays the league out in a fresh directory under /tmp
# (short: a *.msg node's files must keep within a subject's 71 bytes), which
# is removed when the script passes and kept when it fails.
LeagueTestBegin() {
  LEAGUE_TEST_LABEL=$1
  LEAGUE_TEST_STARTED=$(date +%s%3N)
  shift
  local tools=() program=
  while (($# > 0)) && [[ $1 != -- ]]; do
    tools+=("$1")
    shift
  done
  (($# > 0)) && shift && program=${1:-}
  local absent
  absent=$(MissingCommands "${tools[@]}")
  [[ -z "$absent" ]] ||
    LeagueFail "needs $absent; install with: bash scripts/prerequisites.sh --league-tools (or apt-get install $absent)"
  if [[ -z "$program" ]]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target quoribbs -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
    program=$PWD/build/quoribbs
  fi
  LEAGUE_TEST_DIR=$(mktemp -d /tmp/qqXXXX)
  trap LeagueTestFinish EXIT
  LeagueInit "$LEAGUE_TEST_DIR" "$program"
}

LeagueTestFinish() {
  local status=$?
  LeagueStopMailers
  if ((status == 0)); then
    rm -rf "$LEAGUE_TEST_DIR"
    local elapsed=$(($(date +%s%3N) - LEAGUE_TEST_STARTED))
    printf '%s: passed; wall time %d.%03d s\n' "$LEAGUE_TEST_LABEL" $((elapsed / 1000)) $((elapsed % 1000))
  else
    echo "$LEAGUE_TEST_LABEL: FAILED; the league is left in $LEAGUE_TEST_DIR" >&2
  fi
}

# LeagueExpectRows BULLETIN ROW...: the rows of a bulletin, blanks squeezed,
# against the rows expected.
LeagueExpectRows() {
  local bulletin=$1 actual expected
  shift
  [[ -f "$bulletin" ]] || LeagueFail "no bulletin $bulletin"
  actual=$(LeagueBulletinText "$bulletin" | sed -n '/^---/,$p' | sed 1d | tr -s ' ' | sed 's/ $//')
  expected=$(printf '%s\n' "$@")
  [[ "$actual" == "$expected" ]] ||
    LeagueFail "$bulletin lists"$'\n'"$actual"$'\n'"instead of"$'\n'"$expected"
}

# Every file arrived over a protected session and was taken in, everything
# was sent, and no busy flag is left. A node of the outbound way that links
# to a node of the *.msg way also receives that node's netmail packets
# (*.pkt), which only a tosser would take: they are the one thing allowed
# to stay, and only there.
LeagueExpectNothingLeft() {
  local node ftn left
  for node in "${LEAGUE_NODES[@]}"; do
    ftn=$(LeagueFtnDir "$node")
    left=$(find "$ftn"/{inbound,insecure,partial,netmail} "$ftn"/outbound* -type f -printf '%P\n' 2>/dev/null || true)
    if [[ ${LEAGUE_WAY[$node]} == bso ]]; then
      left=$(grep -v '\.pkt$' <<<"$left" || true)
    fi
    left=$(tr '\n' ' ' <<<"$left" | sed 's/ *$//')
    [[ -z "$left" ]] || LeagueFail "$node still holds $left"
  done
  left=$(find "$LEAGUE_DIR" -name '*.bsy' -printf '%p ')
  [[ -z "$left" ]] || LeagueFail "busy flags left behind: $left"
}
