#!/usr/bin/env bash
# The web pages as a browser shows them: a node's INBOUND builds both pages
# from league files with hostile fields, and headless Chromium loads each
# inside a checking page that reads, once the page has loaded, the text and
# the colours of every row and whatever elements the fields may have
# smuggled in. Usage: web_pages_browser_test.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
command -v chromium >/dev/null 2>&1 || { echo "SKIP: chromium is not installed (scripts/prerequisites.sh --browser)"; exit 77; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
bash "$scripts/sample-game.sh" "$root/game" "$program" >/dev/null
mkdir -p "$root/net" "$root/in"
printf '%s\n' QUOR002 1:2000/20 QUOR001 1:100/1 H "$root/net" "$root/in" Baltimore MD Y Y |
  "$root/game/quoribbs" SETUP >/dev/null || fail "SETUP failed"

# The game's BBS is "Sample BBS". Every field another system may fill
# holds something a page must show as text.
hostile_script="<script>document.title='pwned'</script>"
printf '"Ann Smith",120,"Sample BBS","Baltimore MD"\r\n' >"$root/in/QQ3002.DAT"
printf '"%s",99,"</td><td onload=x>","A & B \033[2J"\r\n' "$hostile_script" >>"$root/in/QQ3002.DAT"
printf '"<img src=x onerror=document.title=1>",98,"Tom'"'"'s & Co","\204\202\311\315\273"\r\n' >>"$root/in/QQ3002.DAT"
printf '"Bob Jones",75,"Sample BBS","Baltimore MD"\r\n' >>"$root/in/QQ3002.DAT"
printf '"2/1997","%s",50,"Sample BBS","Baltimore MD"\r\n' "$hostile_script" >"$root/in/QHOF002.DAT"
printf '"1/1997","Cy",40,"<b onload=x>","\001\177"\r\n' >>"$root/in/QHOF002.DAT"
"$root/game/quoribbs" INBOUND >/dev/null || fail "INBOUND failed: $(cat "$root/game/quoribbs.log")"

# The checking page reads the page in a frame: the page itself allows no
# script. One line per row: its cells, the colour of each, and the number
# of elements in the row besides its cells.
cat >"$root/check.html" <<'HTML'
<!DOCTYPE html>
<html><body><iframe id="page"></iframe><pre id="result"></pre>
<script>
const frame = document.getElementById('page');
frame.onload = () => {
  const d = frame.contentDocument;
  const lines = ['title ' + d.title,
                 'smuggled ' + d.querySelectorAll('script, img, b, td[onload], [onerror]').length,
                 'background ' + getComputedStyle(d.body).backgroundColor,
                 'processed ' + d.querySelector('p').textContent];
  for (const row of d.querySelectorAll('tbody tr')) {
    const cells = Array.from(row.cells);
    lines.push('row ' + cells.map(cell => cell.textContent).join('|') + ' ' +
               cells.map(cell => getComputedStyle(cell).color).join(' ') + ' ' +
               (row.querySelectorAll('*').length - cells.length));
  }
  document.getElementById('result').textContent = lines.join('\n');
};
frame.src = location.hash.substring(1);
</script></body></html>
HTML

# What the browser rendered of a page, the checking page's result decoded.
Rendered() {
  chromium --headless --no-sandbox --disable-gpu --allow-file-access-from-files --virtual-time-budget=5000 \
    --dump-dom "file://$root/check.html#game/$1" 2>/dev/null |
    sed -n '/<pre id="result">/,/<\/pre>/p' | sed -e 's/.*<pre id="result">//' -e 's/<\/pre>.*//' |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&nbsp;/\xc2\xa0/g' -e 's/&amp;/\&/g'
}

red="rgb(170, 0, 0)" green="rgb(0, 170, 0)" brown="rgb(170, 85, 0)" magenta="rgb(170, 0, 170)"
cyan="rgb(0, 170, 170)"
Expect() {
  local page=$1 want=$2
  local got
  got=$(Rendered "$page")
  [[ "$got" == "$want" ]] || fail "$page as rendered:
$got
but should be:
$want"
}

# The scores page says when it was made as its bulletin does.
Expect quoribbs.html "title Quorquest: INTER-BBS CURRENT SCORES
smuggled 0
background rgb(0, 0, 0)
processed $(tr -d '\r' <"$root/game/quoribbs.ANS" | sed -n 's/.*\(As Processed .*\)/\1/p')
row 1|Ann Smith|120|Sample BBS|Baltimore MD $green $cyan $brown $magenta $red 0
row 2|<script>document|99|</td><td onload=x>|A & B  [2J $green $red $brown $magenta $red 0
row 3|<img src=x onerr|98|Tom's & Co|äé╔═╗ $green $red $brown $magenta $red 0
row 4|Bob Jones|75|Sample BBS|Baltimore MD $green $cyan $brown $magenta $red 0"
Expect ibbshof.html "title Quorquest: Quorquest HALL of FAME
smuggled 0
background rgb(0, 0, 0)
processed $(sed -n 's/.*<p>\(As Processed [0-9-]* at [0-9:]* [AP]M\)<\/p>.*/\1/p' "$root/game/ibbshof.html")
row 2/1997|<script>document|50|Sample BBS|Baltimore MD $green $cyan $brown $magenta $red 0
row 1/1997|Cy|40|<b onload=x>|   $green $red $brown $magenta $red 0"
echo "PASS"
