#!/usr/bin/env bash
# scripts/sample-game.sh DIRECTORY [PROGRAM] — lays out a game directory in
# which a node can be tried without the game: the two files the game would
# write (qquor.cfg and a score file with three players) and a link to
# quoribbs (PROGRAM, or build/quoribbs of this clone). Nothing in DIRECTORY
# is ever overwritten. Then set the node up and run it, as the lines printed
# at the end say.
set -euo pipefail
dir=${1:?usage: scripts/sample-game.sh DIRECTORY [PROGRAM]}
program=${2:-$(cd "$(dirname "$0")/.." && pwd)/build/quoribbs}
[ -x "$program" ] || {
  echo "sample-game: $program is not built yet: run bash scripts/run.sh first" >&2
  exit 1
}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
for name in qquor.cfg qqibbs.sco quoribbs; do
  [ ! -e "$dir/$name" ] && [ ! -L "$dir/$name" ] || {
    echo "sample-game: $dir/$name exists already; nothing was changed" >&2
    exit 1
  }
done

# The game's configuration: its BBS name, four values of the game's own that
# quoribbs never reads, and the two plays-per-day values every node of a
# league shares.
printf '"%s",1,2,3,4,"10","5"\r\n' "Sample BBS" >"$dir/qquor.cfg"
# The game's score file: last month's and the all-time best, then one record
# a player: name, this month's score, and two numbers and a text of the
# game's own.
printf '"Last Month",0,0,0,""\r\n"All Time",0,0,0,""\r\n' >"$dir/qqibbs.sco"
printf '"%s",%s,0,0,""\r\n' "Ann Smith" 120 "Bob Jones" 75 "Cy Young" 0 >>"$dir/qqibbs.sco"
ln -s "$program" "$dir/quoribbs"

cat <<NEXT
A sample game directory is in $dir. Next:
  $dir/quoribbs SETUP      set the node up (the mailer's directories may come later)
  $dir/quoribbs CHECK      see what is set up and what is still wrong
  $dir/quoribbs OUTBOUND   write the score file and the message for the hub
NEXT
