#!/usr/bin/env bash
# The chart window of the real program on a virtual screen, used like a person with xdotool:
# "Berechnen", a right click on the table and V ("Verlauf zeigen") open it; "Exportieren …"
# (Alt+E) and a name typed into the file dialog write a PNG into the working directory; the
# context menu of the results brings the same window to the front; "Programm  beenden" in the main
# window ends the program with the chart window still open. A copy of the program without the
# module says in a box that the chart cannot be loaded, and goes on.
#   verlauf_e2e.sh <pegelrechner>
set -euo pipefail
programm=$(realpath "$1")

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
Arbeitsplatz
fehler() {
    echo "FEHLER: $*" >&2
    [ -f "$arbeit/programm.log" ] && cat "$arbeit/programm.log" >&2
    exit 1
}

XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

mkdir "$arbeit/programm"
(cd "$arbeit/programm" && exec "$programm") >"$arbeit/programm.log" 2>&1 &
programm_pid=$!

fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
    || fehler "das Fenster erscheint nicht"
xdotool windowfocus --sync "$fenster"
klick() { KlickAuf "$fenster" "$@"; }
sichtbar() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# A right click on the control $1 of the main window and V for "Verlauf zeigen", until the chart window is
# there: on a busy machine the menu may not be open yet when V is pressed.
verlauf_zeigen() {
    for _ in 1 2 3 4 5; do
        klick "$1" 3
        sleep 0.5
        xdotool key v
        warte 50 sichtbar '^Der Pegelrechner – Verlauf$' && return 0
        xdotool key Escape
    done
    return 1
}

klick Berechnen
# A right click on a cell of the table, then the mnemonic of "Verlauf zeigen".
verlauf_zeigen StringGrid1 || fehler "das Verlaufsfenster erscheint nicht"
verlauf=$(xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' | head -n1)

# Export through the file dialog: the name replaces the one it suggests, Enter saves.
xdotool windowfocus --sync "$verlauf"
xdotool key alt+e
warte 200 sichtbar '^Verlauf exportieren$' || fehler "der Dateidialog erscheint nicht"
dialog=$(xdotool search --onlyvisible --name '^Verlauf exportieren$' | head -n1)
# Typed as a keyboard types, to the window that has the focus: the dialog is gone after Enter, and
# an event sent to it by name would then find no window.
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a
xdotool type --delay 30 verlauf-e2e.png
xdotool key Return
bild="$arbeit/programm/verlauf-e2e.png"
warte 200 test -s "$bild" || fehler "kein Bild $bild"
warte 100 bash -c "! xdotool search --onlyvisible --name '^Verlauf exportieren$' >/dev/null 2>&1" \
    || fehler "der Dateidialog schließt sich nicht"
[ "$(head -c 8 "$bild" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fehler "keine PNG-Signatur"
groesse=$(identify -format '%w %h' "$bild") || fehler "das Bild lässt sich nicht lesen"
read -r breite hoehe <<<"$groesse"
[ "$breite" -ge 480 ] && [ "$hoehe" -ge 360 ] || fehler "Bildgröße $groesse"

# From the context menu of the results (a right click beside its rows) the same window comes to
# the front: one window of that name, and it takes the keyboard (Alt+E opens its dialog again).
vorn=0
for _ in 1 2 3 4 5; do
    xdotool windowraise "$fenster"
    xdotool windowfocus --sync "$fenster"
    klick Ergebnisse 3
    sleep 0.5
    xdotool key v
    sleep 0.5
    xdotool key alt+e
    if warte 50 sichtbar '^Verlauf exportieren$'; then vorn=1; break; fi
    xdotool key Escape
done
[ "$vorn" = 1 ] || fehler "das Verlaufsfenster ist nicht vorn"
[ "$(xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' | wc -l)" -eq 1 ] \
    || fehler "nicht genau ein Verlaufsfenster"
dialog=$(xdotool search --onlyvisible --name '^Verlauf exportieren$' | head -n1)
xdotool windowfocus --sync "$dialog"
xdotool key Escape
warte 100 bash -c "! xdotool search --onlyvisible --name '^Verlauf exportieren$' >/dev/null 2>&1" \
    || fehler "der Dateidialog schließt sich nicht"

# "Programm  beenden" ends the program, the chart window with it.
xdotool windowraise "$fenster"
xdotool windowfocus --sync "$fenster"
klick Beenden
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || fehler "Exit-Code $code"
[ "$(ls -A "$arbeit/programm")" = verlauf-e2e.png ] || fehler "weitere Dateien: $(ls -A "$arbeit/programm")"
echo "OK: Verlaufsfenster, verlauf-e2e.png ($groesse), Exit-Code 0"

# A copy of the program without the module beside it: "Verlauf zeigen" says so in a box, and the
# program goes on. The box's first line is read as a user can copy it (a triple click, xclip).
mkdir "$arbeit/allein"
cp "$programm" "$arbeit/allein/pegelrechner"
(cd "$arbeit/allein" && exec ./pegelrechner) >"$arbeit/programm.log" 2>&1 &
programm_pid=$!
fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
    || fehler "das Fenster der Kopie erscheint nicht"
xdotool windowfocus --sync "$fenster"
for _ in 1 2 3 4 5; do
    klick StringGrid1 3
    sleep 0.5
    xdotool key v
    warte 50 sichtbar '^Pegelrechner$' && break
    xdotool key Escape
done
box=$(xdotool search --onlyvisible --name '^Pegelrechner$' | head -n1)
[ -n "$box" ] || fehler "keine Meldung ohne Modul"
erwartet="Das Modul pegelrechner-verlauf.so für den Verlauf konnte nicht geladen werden:"
zeile=
for _ in 1 2 3 4 5; do
    eval "$(xdotool getwindowgeometry --shell "$box")"
    xdotool mousemove --window "$box" $((WIDTH / 2)) 20 click --repeat 3 --delay 60 1
    zeile=$(timeout 5 xclip -o -selection primary -t UTF8_STRING 2>/dev/null | head -n1) || true
    [ "$zeile" = "$erwartet" ] && break
    sleep 0.5
done
[ "$zeile" = "$erwartet" ] || fehler "die Meldung zeigt „$zeile“"
xdotool key Return
warte 100 bash -c '! xdotool search --onlyvisible --name "^Pegelrechner$" >/dev/null' || fehler "die Meldung schließt nicht"
klick Beenden
warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "die Kopie endet nicht"
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || fehler "Exit-Code der Kopie $code"
echo "OK: ohne Modul: „$zeile“, Exit-Code 0"
