#!/usr/bin/env bash
# Takes a picture of the chart window showing a part of the time, on a virtual screen (Xvfb), and
# saves it as docs/verlauf-ausschnitt.png: the start values and 60 g, each with "Berechnen", the
# chart opened with "Verlauf zeigen" from the table's context menu, then a drag over hours 2 to 7.
#   scripts/verlauf-ausschnitt.sh [program] [picture]
set -euo pipefail
cd "$(dirname "$0")/.."
programm=$(realpath "${1:-build/pegelrechner}")
bild=$(realpath -m "${2:-docs/verlauf-ausschnitt.png}")

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
Arbeitsplatz

XvfbStarten "$arbeit" 1920x1080
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

HauptfensterStarten "$programm"

# Places in the window's client area (see tests/e2e/fenster_e2e.sh).
klick() { KlickAuf "$fenster" "$@"; }
klick Berechnen
klick Edit2 && xdotool key --window "$fenster" ctrl+a && xdotool type --window "$fenster" 60
klick Berechnen

VerlaufOeffnen
sleep 1
# The plotting area spans about the width of the window less its margins; hours 2 to 7 of 15 lie
# at about 0.20 and 0.50 of its width.
eval "$(xdotool getwindowgeometry --shell "$verlauf")"
y=$((HEIGHT * 2 / 5))
xdotool mousemove --window "$verlauf" $((WIDTH * 20 / 100)) "$y" mousedown 1
xdotool mousemove --window "$verlauf" $((WIDTH * 35 / 100)) "$y"
xdotool mousemove --window "$verlauf" $((WIDTH * 50 / 100)) "$y" mouseup 1
xdotool mousemove --window "$verlauf" $((WIDTH * 40 / 100)) "$y"
sleep 1
mkdir -p "$(dirname "$bild")"
import -window "$verlauf" "$bild"
echo "$bild"
