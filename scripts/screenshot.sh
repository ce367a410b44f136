#!/usr/bin/env bash
# Takes a picture of the window after "Berechnen" with the start values, on a virtual screen
# (Xvfb), and saves it as docs/fenster.png. With a scale factor, Qt scales the window by it, as on
# a screen of higher density (QT_SCALE_FACTOR).
#   scripts/screenshot.sh [program] [picture] [scale factor]
set -euo pipefail
cd "$(dirname "$0")/.."
programm=$(realpath "${1:-build/pegelrechner}")
bild=$(realpath -m "${2:-docs/fenster.png}")
faktor=${3:-1}
# A length of the window at this scale, in the screen's pixels.
px() { awk -v l="$1" -v f="$faktor" 'BEGIN { printf "%d", l * f + 0.5 }'; }

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
Arbeitsplatz

XvfbStarten "$arbeit" "$(px 1280)x$(px 800)"

(cd "$arbeit" && QT_SCALE_FACTOR=$faktor exec "$programm") &
programm_pid=$!
fenster=$(timeout 20 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1)
xdotool windowfocus --sync "$fenster"

# "Berechnen" lies directly in the window at (24, 600), 249 × 25: click its middle. The handler
# fills everything before it returns; the short wait lets the window repaint.
# shellcheck disable=SC2046 # x and y as two words
xdotool mousemove --window "$fenster" $(Ziel Berechnen "$faktor") click 1
sleep 1
mkdir -p "$(dirname "$bild")"
import -window "$fenster" "$bild"
echo "$bild"
