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

klick() { KlickAuf "$fenster" "$@"; }
eingeben() {
    klick "$1"
    xdotool key --window "$fenster" ctrl+a
    xdotool type --window "$fenster" --delay 30 "$2"
}
eingeben Edit1 90
eingeben Edit2 50
eingeben Edit3 80
klick TRBweiblich
klick TRBdreiviertel
klick Berechnen
klick DatenDatei

name=$(cd "$arbeit/referenz" && "$referenz" 90 50 80 w 25)
[ "$name" = "GWTR-80-50-90-25-w.DAT" ] || fehler "Referenz schrieb $name"
warte 200 test -s "$arbeit/programm/$name" || fehler "keine Datei $name im Arbeitsverzeichnis"

klick Beenden
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || { cat "$arbeit/programm.log" >&2; fehler "Exit-Code $code"; }

cmp "$arbeit/programm/$name" "$arbeit/referenz/$name" || fehler "die Datei weicht von der Referenz ab"
[ "$(ls -A "$arbeit/programm")" = "$name" ] || fehler "weitere Dateien: $(ls -A "$arbeit/programm")"
echo "OK: $name, $(wc -c <"$arbeit/programm/$name") Bytes, Exit-Code 0"
