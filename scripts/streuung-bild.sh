#!/usr/bin/env bash
# Takes a picture of the chart window with the band around the start values' course, on a virtual
# screen (Xvfb), and saves it as docs/verlauf-streuung.png: "Berechnen" with the start values, the
# chart from the table's context menu, then "Streuung zeigen" (Alt+S).
#   scripts/streuung-bild.sh [program] [picture]
set -euo pipefail
cd "$(dirname "$0")/.."
programm=$(realpath "${1:-build/pegelrechner}")
bild=$(realpath -m "${2:-docs/verlauf-streuung.png}")

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
Arbeitsplatz

XvfbStarten "$arbeit" 1280x800
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

(cd "$arbeit" && exec "$programm") &
programm_pid=$!
fenster=$(timeout 20 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1)
xdotool windowfocus --sync "$fenster"
klick() { KlickAuf "$fenster" "$@"; }
klick Berechnen

for _ in 1 2 3 4 5; do
    klick StringGrid1 3
    sleep 0.5
    xdotool key v
    warte 50 xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' >/dev/null && break
    xdotool key Escape
done
verlauf=$(timeout 20 xdotool search --sync --onlyvisible --name '^Der Pegelrechner – Verlauf$' | head -n1)
xdotool windowfocus --sync "$verlauf"
xdotool key --window "$verlauf" alt+s
sleep 2
mkdir -p "$(dirname "$bild")"
import -window "$verlauf" "$bild"
echo "$bild"
