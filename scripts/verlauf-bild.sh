#!/usr/bin/env bash
# Takes a picture of the chart window with the four presets compared, on a virtual screen (Xvfb),
# and saves it as docs/verlauf.png: weight 90 kg, then "Aufg. 1", "Aufg. 2a", "Aufg. 2b" with
# "weiblich" and "Aufg. 2c" with "weiblich" and "1/2", each followed by "Berechnen"; the chart
# is opened with "Verlauf zeigen" from the table's context menu.
#   scripts/verlauf-bild.sh [program] [picture]
set -euo pipefail
cd "$(dirname "$0")/.."
programm=$(realpath "${1:-build/pegelrechner}")
bild=$(realpath -m "${2:-docs/verlauf.png}")

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
Arbeitsplatz

XvfbStarten "$arbeit" 1280x800
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

HauptfensterStarten "$programm"

# Places in the window's client area (see tests/e2e/fenster_e2e.sh).
klick() { KlickAuf "$fenster" "$@"; }
klick Edit3 && xdotool key --window "$fenster" ctrl+a && xdotool type --window "$fenster" 90
berechnen() { klick Berechnen; }
klick Aufgabe1 && berechnen
klick Aufgabe2a && berechnen
klick Aufgabe2b && klick TRBweiblich && berechnen
klick Aufgabe2c && klick TRBweiblich && klick TRBhalb && berechnen

VerlaufOeffnen
sleep 1
mkdir -p "$(dirname "$bild")"
import -window "$verlauf" "$bild"
echo "$bild"
