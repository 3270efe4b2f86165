#!/usr/bin/env bash
# The Windows quoribbs.exe plays a short league under Wine, and so does the
# native program on the same input; every file the two leave behind, every
# message they hand to the mailer and every bulletin must be the same, byte
# for byte.
#
#   bash tests/windows/league_under_wine.sh NATIVE_QUORIBBS QUORIBBS_EXE
#
# Three systems: the coordinator QUOR001 (1:100/1), a Regional hub QUOR002
# (1:100/2) and a leaf QUOR003 (1:100/3) under it. This script is their
# mailer: after each run it takes every stored message, keeps a copy for the
# comparison, moves the attached file into the inbound directory of the
# system the message is addressed to (the mailer honours kill-file-sent)
# and deletes the message. A round in March, then days 1 to 4 of April, so
# that March's best travels as the Hall of Fame.
#
# Needs faketime (the league's dates) and Wine (wine64); WINEPREFIX, when
# set, is the Wine prefix to use.
set -euo pipefail
native_program=$(realpath "$1")
windows_program=$(realpath "$2")
started=$(date +%s%3N)

Fail() {
  echo "league under Wine: $*" >&2
  exit 1
}
wine=$(command -v wine64 || true)
[[ -n "$wine" ]] || wine=/usr/lib/wine/wine64  # Debian's bookworm keeps it off the PATH
[[ -x "$wine" ]] || Fail "needs wine64 (apt-get install wine64)"
# As scripts/windows.sh starts Wine: without address randomisation.
command -v setarch >/dev/null || Fail "needs setarch (apt-get install util-linux)"
run_wine=(setarch "$(uname -m)" -R "$wine")
command -v faketime >/dev/null || Fail "needs faketime (apt-get install faketime)"
export WINEDEBUG=-all
# The clock stands still at noon of the day played, so that both programs
# write the same times; the monotonic clock goes on, which Wine waits on. The
# program's pauses are real ones: the two leagues are played side by side.
export FAKETIME_DONT_FAKE_MONOTONIC=1
# Files keep their real times, or Wine takes its prefix for out of date and
# sets it up again at every start.
export NO_FAKE_STAT=1

# "native" and "wine" differ by the two characters of Wine's "Z:", so the
# paths the two programs write are of one length and map onto each other.
league=$(mktemp -d /tmp/qwXXXX)
Finish() {
  local status=$?
  if ((status == 0)); then
    rm -rf "$league"
  else
    echo "league under Wine: FAILED; the league is left in $league" >&2
  fi
}
trap Finish EXIT

declare -A id=([coord]=QUOR001 [hub]=QUOR002 [leaf]=QUOR003)
declare -A address=([coord]=1:100/1 [hub]=1:100/2 [leaf]=1:100/3)
declare -A node_at=([1:100/1]=coord [1:100/2]=hub [1:100/3]=leaf)
declare -A bbs=([coord]="League Hall" [hub]="Hub Tavern" [leaf]="Leaf Eleven")

# Run PLATFORM NODE DATE WORD [ANSWER...]: one run of the program of that
# platform in the node's directory, the answers typed one a line.
Run() {
  local platform=$1 node=$2 day=$3 word=$4 dir program status=0
  shift 4
  dir=$league/$platform/$node
  if [[ $platform == native ]]; then program=("$dir/quoribbs"); else program=("${run_wine[@]}" "$dir/quoribbs.exe"); fi
  (cd "$dir" && printf '%s\n' "$@" | timeout 120 faketime -f "$day 12:00:00" "${program[@]}" "$word" >"$dir.screen" 2>&1) ||
    status=$?
  ((status == 0)) || Fail "$platform $node: $word on $day ended with status $status (screen in $dir.screen)"
  [[ ! -f "$dir/quoribbs.log" ]] || Fail "$platform $node: $word on $day wrote a log: $(cat "$dir/quoribbs.log")"
}

# Mail PLATFORM NODE: the mailer's work after a run.
Mail() {
  local platform=$1 node=$2 message subject destination to
  for message in "$league/$platform/$node"/netmail/*.msg; do
    [[ -f "$message" ]] || continue
    subject=$(head -c 144 "$message" | tail -c 72 | tr -d '\0')
    destination=$(tr '\0' '\n' <"$message" | sed -n 's/^\x01INTL \([^ ]*\) .*/\1/p' | head -n 1)
    to=${node_at[$destination]:-}
    [[ -n "$to" ]] || Fail "$platform $node: a message to $destination, outside the league"
    # Wine's drive Z: is the root of this machine.
    [[ $platform == wine ]] && subject=$(printf '%s' "${subject#Z:}" | tr '\\' /)
    [[ -f "$subject" ]] || Fail "$platform $node: the file $subject of $(basename "$message") is missing"
    sent=$((sent + 1))
    cp "$message" "$league/$platform/sent/$sent-$node-$(basename "$message")"
    mv "$subject" "$league/$platform/$to/inbound/"
    rm "$message"
  done
}

# Round PLATFORM UP_DATE DOWN_DATE: the scores go up, the coordinator
# compiles, the league comes down.
Round() {
  local platform=$1 node
  for node in leaf hub; do Run "$platform" $node "$2" OUTBOUND && Mail "$platform" $node; done
  Run "$platform" coord "$3" BOTH && Mail "$platform" coord
  for node in hub leaf; do Run "$platform" $node "$3" INBOUND && Mail "$platform" $node; done
}

Play() {
  local platform=$1 node
  sent=0
  mkdir -p "$league/$platform/sent"
  for node in coord hub leaf; do
    mkdir -p "$league/$platform/$node"/{netmail,inbound}
    if [[ $platform == native ]]; then
      ln -s "$native_program" "$league/$platform/$node/quoribbs"
    else
      cp "$windows_program" "$league/$platform/$node/quoribbs.exe"
    fi
    printf '"%s",1,2,3,4,"10","5"\r\n' "${bbs[$node]}" >"$league/$platform/$node/qquor.cfg"
  done
  printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"%s",%s,0,0,""\r\n' Ann 50 >"$league/$platform/coord/qqibbs.sco"
  printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"%s",%s,0,0,""\r\n' Hal 65 >"$league/$platform/hub/qqibbs.sco"
  printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n"%s",%s,0,0,""\r\n' Dee 90 >"$league/$platform/leaf/qqibbs.sco"

  # The directories are given as the sysop may give them: relative to the
  # directory the scheduler starts the program in, with DOS separators.
  Run "$platform" coord 2024-03-01 SETUP QUOR001 1:100/1 'netmail\' inbound Baltimore MD Y Y
  Run "$platform" hub 2024-03-01 SETUP QUOR002 1:100/2 QUOR001 1:100/1 H netmail 'INBOUND\' Denver CO Y Y
  Run "$platform" leaf 2024-03-01 SETUP QUOR003 1:100/3 QUOR002 1:100/2 C netmail inbound Austin TX Y Y
  Run "$platform" coord 2024-03-01 SETUPHUB A 002 "Hub Tavern" 1:100/2 C E
  Run "$platform" hub 2024-03-01 SETUPHUB A 003 "Leaf Eleven" 1:100/3 H E

  Round "$platform" 2024-03-29 2024-03-30
  Round "$platform" 2024-04-01 2024-04-02
  printf '"Ivy",35,0,0,""\r\n' >>"$league/$platform/hub/qqibbs.sco"
  Round "$platform" 2024-04-03 2024-04-04
}

# The Windows program's messages name their files with Wine's paths; those
# become the native ones (of the same length) before the comparison.
NativeSubjects() {
  local message
  for message in "$league/wine/sent"/*.msg; do
    LEAGUE="$league" perl -0777 -i -pe '
      my $subject = substr($_, 72, 72);
      if ($subject =~ s{^Z:}{}) {
        $subject =~ tr{\\}{/};
        $subject =~ s{^\Q$ENV{LEAGUE}\E/wine/}{$ENV{LEAGUE}/native/};
      }
      substr($_, 72, 72) = $subject;' "$message"
  done
}

"${run_wine[@]}" "$windows_program" >/dev/null 2>&1 || true  # makes the Wine prefix when there is none
echo "the native league and the Windows one under Wine, side by side"
Play native &
native=$!
Play wine
wait "$native" || Fail "the native league failed"
NativeSubjects

# Everything but the programs and their screens.
Listing() { (cd "$league/$1" && find . -type f ! -name quoribbs ! -name quoribbs.exe | sort); }
[[ "$(Listing native)" == "$(Listing wine)" ]] ||
  Fail "the two leagues hold different files:"$'\n'"$(diff <(Listing native) <(Listing wine))"
while IFS= read -r file; do
  cmp "$league/native/$file" "$league/wine/$file" >&2 || Fail "$file differs"
done < <(Listing native | grep -v '\.screen$')
# What each node's last run showed: the same, but for the CR LF line ends
# that a Windows program writes to a file.
for node in coord hub leaf; do
  tr -d '\r' <"$league/wine/$node.screen" | cmp - "$league/native/$node.screen" >&2 || Fail "the screen of $node differs"
done
files=$(Listing native | grep -vc '\.screen$')
messages=$(find "$league/native/sent" -name '*.msg' | wc -l)
((messages >= 10)) || Fail "only $messages messages were sent"
[[ -s "$league/native/leaf/IBBSHOF.ANS" ]] || Fail "no Hall of Fame bulletin reached the leaf"

elapsed=$(($(date +%s%3N) - started))
printf 'league under Wine: %d files, %d messages among them, equal to the native ones; wall time %d.%03d s\n' \
  "$files" "$messages" $((elapsed / 1000)) $((elapsed % 1000))
