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

HauptfensterStarten "$programm"
klick() { KlickAuf "$fenster" "$@"; }
klick Berechnen

VerlaufOeffnen
xdotool windowfocus --sync "$verlauf"
xdotool key --window "$verlauf" alt+s
sleep 2
mkdir -p "$(dirname "$bild")"
import -window "$verlauf" "$bild"
echo "$bild"
