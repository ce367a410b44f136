#!/usr/bin/env bash
# The workshop's fit, band and back-calculation in the real program on a virtual screen: 8 measured
# values go to the clipboard (xclip) and are pasted with Ctrl+V into "Messwerte" (focused as a screen
# reader does); "Anpassen" fits stomach emptying and elimination (the preselected two), "Übernehmen"
# takes them over (both pressed through AT-SPI), "Speichern …" (Alt+S) writes the file. The program
# ends, starts again and opens the file: the 8 values and the fitted constants are there. Then "Streuung" (Alt+T) and a blood sample back-calculated to an offence: the
# band's readouts and the rules' sentences are read through the accessibility bus (AT-SPI). With a
# fourth and fifth argument the window is photographed after the fit and with band and bracket.
#   werkstatt_anpassung_e2e.sh <pegelrechner> <pegelrechner-cli> <werkstatt_zugang.py> [anpassung.png streuung.png]
set -euo pipefail
programm=$(realpath "$1")
cli=$(realpath "$2")
zugang=$(realpath "$3")
bild_anpassung=${4:+$(realpath -m "$4")}
bild_streuung=${5:+$(realpath -m "$5")}

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
# A session bus and a runtime folder of its own, on which the accessibility bus starts.
EigeneSitzung "$0" "$@"

# shellcheck source=tests/e2e/werkstatt_gemeinsam.sh
source "$(dirname "$0")/werkstatt_gemeinsam.sh"

# nahe TEXT ZIEL: the field's number (decimal comma) within 2 % of ZIEL.
nahe() { python3 -c 'import sys; w = float(sys.argv[1].replace(",", ".")); sys.exit(abs(w - float(sys.argv[2])) > 0.02 * float(sys.argv[2]))' "$1" "$2"; }
zugriff() { timeout 60 /usr/bin/python3 "$zugang" "$(basename "$programm")" "$@"; }
beenden() {
    xdotool windowraise "$fenster"
    xdotool windowfocus --sync "$fenster"
    KlickAuf "$fenster" Beenden
    warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
    wait "$programm_pid" || fehler "Exit-Code $?"
    programm_pid=
}

starten
# The start scenario as a file, and 8 points of the same evening with a slower stomach and a faster
# elimination, as pegelrechner-cli computes them: what the fit has to find.
xdotool key alt+s
dialog_name "Szenario speichern" start.pegel.json
start="$arbeit/programm/start.pegel.json"
warte 100 test -s "$start" || fehler "keine Datei $start"
json=$(timeout 60 "$cli" --szenario "$start" --halbwertszeit 25 --abbau 9 --json) || fehler "pegelrechner-cli scheitert"
punkte=$(python3 -c '
import json, sys
zeilen = json.loads(sys.stdin.read())["tabelle"]
for z in zeilen[5:85:10]:
    print("%s\t%s" % (z["uhrzeit"], z["texte"][2]))' <<<"$json")
[ "$(wc -l <<<"$punkte")" -eq 8 ] || fehler "keine 8 Punkte: $punkte"
printf '%s\n' "$punkte" | xclip -selection clipboard
zugriff fokus "Messwerte" || fehler "das Feld Messwerte fehlt"
xdotool key ctrl+v
sleep 0.5
zugriff druecken "Anpassen" || fehler "Anpassen fehlt"
ergebnis=
for _ in $(seq 50); do
    ergebnis=$(zugriff text "Ergebnis der Anpassung") && [ -n "$ergebnis" ] && break
    sleep 0.2
done
[ -n "$ergebnis" ] || fehler "keine Anpassung"
zugriff druecken "Übernehmen" || fehler "Übernehmen fehlt"
sleep 0.5
halbwertszeit=$(zugriff text "Magenentleerung, Halbwertszeit in Min.")
nahe "$halbwertszeit" 25 || fehler "die angepasste Halbwertszeit ist $halbwertszeit, nicht 25"
if [ -n "$bild_anpassung" ]; then
    mkdir -p "$(dirname "$bild_anpassung")"
    import -window "$werkstatt" "$bild_anpassung"
fi
# Out of the measured values' box, whose keys a shortcut does not reach.
zugriff fokus "Name" || fehler "das Feld Name fehlt"
xdotool windowfocus --sync "$werkstatt"
xdotool key alt+s
dialog_name "Szenario speichern" angepasst.pegel.json
datei="$arbeit/programm/angepasst.pegel.json"
warte 100 test -s "$datei" || fehler "keine Datei $datei"
beenden

# Opened again after a new start: the 8 values and the fitted constants.
starten
xdotool key alt+e
dialog_name "Szenario öffnen" angepasst.pegel.json
sleep 0.5
[ "$(zugriff text "Messwerte" | grep -c .)" -eq 8 ] || fehler "nicht 8 Messwerte: $(zugriff text Messwerte)"
[ "$(zugriff text "Magenentleerung, Halbwertszeit in Min.")" = "$halbwertszeit" ] \
    || fehler "die Halbwertszeit kam nicht wieder"
abbau=$(zugriff text "Abbau in g/h")
nahe "$abbau" 9 || fehler "der angepasste Abbau ist $abbau, nicht 9"

# The band and a blood sample back-calculated to the offence, beside the fitted course.
xdotool windowfocus --sync "$werkstatt"
xdotool key alt+t
band=
for _ in $(seq 100); do
    band=$(zugriff text "Streuung der Anzeigen") && grep -q '90 % zwischen' <<<"$band" && break
    sleep 0.2
done
grep -q '90 % zwischen' <<<"$band" || fehler "das Band zeigt keine Bereiche: $band"
for feld in "Blutprobe um/23:30" "Wert der Blutprobe/0,5" "Tatzeit/22:40"; do
    zugriff fokus "${feld%%/*}" || fehler "das Feld ${feld%%/*} fehlt"
    xdotool key ctrl+a
    xdotool type --delay 30 "${feld#*/}"
done
sleep 0.5
rueck=$(zugriff text "Ergebnis der Rückrechnung") || fehler "keine Rückrechnung"
erwartet=$(timeout 60 "$cli" --rueckrechnung 23:30/0,5 --tat 22:40 --szenario "$datei" --json | python3 -c '
import json, sys
r = json.loads(sys.stdin.read())["rueckrechnung"]
for n in ("mindestwert", "wahrscheinlich", "hoechstwert"):
    print(r[n]["satz"])')
while IFS= read -r satz; do
    grep -qF "$satz" <<<"$rueck" || fehler "der Satz „$satz“ fehlt: $rueck"
done <<<"$erwartet"
if [ -n "$bild_streuung" ]; then
    mkdir -p "$(dirname "$bild_streuung")"
    import -window "$werkstatt" "$bild_streuung"
fi
beenden
echo "OK: 8 Messwerte eingefügt, Halbwertszeit $halbwertszeit und Abbau $abbau angepasst, gespeichert und wieder"
echo "geöffnet; Band und Rückrechnung gezeigt:"
echo "$rueck"
