#!/usr/bin/env bash
# The workshop window of the real program on a virtual screen, used like a person with xdotool and
# read like a screen reader reads it (AT-SPI): a right click on the main window's table and W
# ("Werkstatt öffnen") open it; three drinks are added (Alt+F), the stomach's half-life set to 15
# minutes (Alt+H), the readouts read; "Speichern …" (Alt+S) writes the scenario through the file
# dialog, and pegelrechner-cli prints the same readouts for that file. The program ends, starts
# again, opens the workshop and the file (Alt+E): the readouts are the same again. With a fourth
# argument the workshop is photographed after the change, for the README.
#   werkstatt_e2e.sh <pegelrechner> <pegelrechner-cli> <werkstatt_lesen.py> [bild.png]
set -euo pipefail
programm=$(realpath "$1")
cli=$(realpath "$2")
leser=$(realpath "$3")
bild=${4:+$(realpath -m "$4")}

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
# A session bus and a runtime folder of its own, on which the accessibility bus starts.
EigeneSitzung "$0" "$@"

# shellcheck source=tests/e2e/werkstatt_gemeinsam.sh
source "$(dirname "$0")/werkstatt_gemeinsam.sh"

lesen() { timeout 60 /usr/bin/python3 "$leser" "$(basename "$programm")"; }

starten
anfang=$(lesen) || fehler "die Anzeigen lassen sich nicht lesen"
for _ in 1 2 3; do
    xdotool key alt+f
    sleep 0.3
done
xdotool key alt+h ctrl+a
xdotool type --delay 30 15
sleep 1
geaendert=$(lesen) || fehler "die Anzeigen lassen sich nicht lesen"
[ "$geaendert" != "$anfang" ] || fehler "die Anzeigen blieben nach der Änderung: $anfang"
if [ -n "$bild" ]; then
    mkdir -p "$(dirname "$bild")"
    import -window "$werkstatt" "$bild"
fi

xdotool key alt+s
dialog_name "Szenario speichern" abend-e2e.pegel.json
datei="$arbeit/programm/abend-e2e.pegel.json"
warte 100 test -s "$datei" || fehler "keine Datei $datei"
[ "$(grep -c '"beginn"' "$datei")" -eq 4 ] || fehler "die Datei hat nicht vier Getränke: $(cat "$datei")"

# pegelrechner-cli prints for the saved file exactly the readouts the window showed.
json=$(timeout 60 "$cli" --szenario "$datei" --json) || fehler "pegelrechner-cli scheitert"
cli_texte=$(python3 -c '
import json, sys
t = json.loads(sys.stdin.read())["texte"]
for name, schluessel in [("max. Blutalkoholkonzentration, Zeit", "maximum"),
                         ("max. Blutalkoholkonzentration, Wert", "maximumPromille"),
                         ("unter 0,5 ‰ ab, Zeit", "unter05"),
                         ("Fahrtüchtigkeit (unter 0,29 ‰) ab, Zeit", "fahrtuechtigkeit"),
                         ("Ernüchterung (unter 0,005 ‰) ab, Zeit", "ernuechterung")]:
    print("%s\t%s" % (name, t[schluessel]))' <<<"$json")
[ "$cli_texte" = "$geaendert" ] || fehler "Fenster und pegelrechner-cli zeigen anderes:
$geaendert
---
$cli_texte"

# "Programm  beenden" in the main window ends the program with the workshop open.
xdotool windowraise "$fenster"
xdotool windowfocus --sync "$fenster"
KlickAuf "$fenster" Beenden
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || fehler "Exit-Code $code"

# A new start knows nothing of the scenario until the file is opened.
starten
[ "$(lesen)" = "$anfang" ] || fehler "die neue Werkstatt zeigt nicht die Eingaben des Hauptfensters"
xdotool key alt+e
dialog_name "Szenario öffnen" abend-e2e.pegel.json
sleep 0.5
wieder=$(lesen) || fehler "die Anzeigen lassen sich nicht lesen"
[ "$wieder" = "$geaendert" ] || fehler "die geöffnete Datei zeigt anderes:
$wieder
---
$geaendert"
xdotool windowraise "$fenster"
xdotool windowfocus --sync "$fenster"
KlickAuf "$fenster" Beenden
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
wait "$programm_pid" || fehler "Exit-Code $?"
programm_pid=
echo "OK: Werkstatt mit vier Getränken und Halbwertszeit 15 Min., gespeichert und wieder geöffnet:"
echo "$wieder"
