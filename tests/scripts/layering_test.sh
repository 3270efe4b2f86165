#!/usr/bin/env bash
# The rooms of the house sit on one another: a room includes only itself and
# the rooms below it, and only the shell (and main.cc) sits on them all.
set -euo pipefail
src=${1:?usage: layering_test.sh SRC_DIR}
declare -A below=(
  [platform]="platform"
  [common]="platform common"
  [mailer]="platform common mailer"
  [outbound]="platform common mailer outbound"
  [inbound]="platform common mailer inbound"
  [setup]="platform common mailer setup"
)
bad=0
for room in "${!below[@]}"; do
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    if [[ " ${below[$room]} " != *" $target "* ]]; then
      echo "$file:$line: the $room room includes $target/, a room above it or beside it"
      bad=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "$src/$room" || true)
done
if (( bad )); then exit 1; fi
echo "every room includes only itself and the rooms below it"
