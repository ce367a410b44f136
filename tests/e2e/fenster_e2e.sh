#!/usr/bin/env bash
# The real program on a virtual screen, used like a person with xdotool: enter the inputs, choose
# "weiblich" and "3/4", press "Berechnen" and "Daten-Datei  erzeugen", close with
# "Programm  beenden". The data file must match byte for byte the one the core writes for the same
# inputs, it must be the only file written, and the program must exit with code 0.
#   fenster_e2e.sh <pegelrechner> <datei_referenz>
set -euo pipefail
programm=$(realpath "$1")
referenz=$(realpath "$2")

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
Arbeitsplatz
fehler() { echo "FEHLER: $*" >&2; exit 1; }

# A display of its own.
XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkdir "$arbeit/programm" "$arbeit/referenz"
(cd "$arbeit/programm" && exec "$programm") >"$arbeit/programm.log" 2>&1 &
programm_pid=$!

fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
    || fehler "das Fenster erscheint nicht"
xdotool windowfocus --sync "$fenster"

# Positions in the window's client area: a control's container corner plus its own place, and a
# few pixels into the control.
klick() { xdotool mousemove --window "$fenster" "$1" "$2" click 1; }
eingeben() {
    klick "$1" "$2"
    xdotool key --window "$fenster" ctrl+a
    xdotool type --window "$fenster" --delay 30 "$3"
}
eingeben 204 122 90        # Edit1 in Startwerte: 24 + 144 + 36, 64 + 48 + 10
eingeben 204 162 50        # Edit2
eingeben 204 202 80        # Edit3
klick 70 320               # TRBweiblich: 24 + 40 + 6, 64 + 248 + 8
klick 86 520               # TRBdreiviertel: 80 + 6, 512 + 8
klick 148 612              # Berechnen
klick 852 532              # DatenDatei in Programmauswahl: 712 + 24 + 116, 64 + 456 + 12

name=$(cd "$arbeit/referenz" && "$referenz" 90 50 80 w 25)
[ "$name" = "GWTR-80-50-90-25-w.DAT" ] || fehler "Referenz schrieb $name"
warte 200 test -s "$arbeit/programm/$name" || fehler "keine Datei $name im Arbeitsverzeichnis"

klick 652 612              # Beenden: 312 + 340, 600 + 12
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || { cat "$arbeit/programm.log" >&2; fehler "Exit-Code $code"; }

cmp "$arbeit/programm/$name" "$arbeit/referenz/$name" || fehler "die Datei weicht von der Referenz ab"
[ "$(ls -A "$arbeit/programm")" = "$name" ] || fehler "weitere Dateien: $(ls -A "$arbeit/programm")"
echo "OK: $name, $(wc -c <"$arbeit/programm/$name") Bytes, Exit-Code 0"
