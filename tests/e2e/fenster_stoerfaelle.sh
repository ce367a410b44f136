#!/usr/bin/env bash
# The real window program under conditions a user's system may set up:
#   - no screen that answers: no DISPLAY, a DISPLAY without a server, a WAYLAND_DISPLAY without a
#     compositor: one German line and exit code 1;
#   - on a virtual screen (Xvfb), driven with xdotool: a FIFO with the data file's name, a file size
#     limit with an earlier data file, a million digits pasted into "Trinkdauer in Min." or
#     "Gewicht in kg". Each time a message box must appear with its text, fit on the screen, and
#     the program must go on and end with exit code 0 by "Programm  beenden".
# The text of a box is read as a user can copy it: a triple click selects it, xclip reads the
# selection. Every wait has its limit, so that a hang fails the test instead of stopping it.
#   fenster_stoerfaelle.sh <pegelrechner>
set -euo pipefail
programm=$(realpath "$1")

arbeit=$(mktemp -d)
xvfb_pid=
programm_pid=
xclip_pid=
aufraeumen() {
    for pid in "$programm_pid" "$xclip_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    done
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    if [ -s "$arbeit/programm.log" ]; then cat "$arbeit/programm.log" >&2; fi
    exit 1
}

unset QT_QPA_PLATFORM WAYLAND_DISPLAY DISPLAY
mkdir -m 700 "$arbeit/laufzeit"
kein_bildschirm="Der Pegelrechner braucht einen Bildschirm, aber es ist keiner erreichbar (DISPLAY bzw. WAYLAND_DISPLAY). Ohne Bildschirm starten mit: xvfb-run -a pegelrechner"

# A display number that no X server serves here.
frei=55
while [ -e "/tmp/.X11-unix/X$frei" ] || [ -e "/tmp/.X$frei-lock" ]; do frei=$((frei + 1)); done
for umgebung in "DISPLAY=:$frei" "WAYLAND_DISPLAY=pegel-fehlt-0" "KEIN_BILDSCHIRM=1"; do
    code=0
    (cd "$arbeit" && env XDG_RUNTIME_DIR="$arbeit/laufzeit" "$umgebung" timeout 30 "$programm") \
        >"$arbeit/aus" 2>"$arbeit/fehler" || code=$?
    [ "$code" -eq 1 ] || fehler "$umgebung: Exit-Code $code statt 1; $(cat "$arbeit/fehler")"
    [ "$(cat "$arbeit/fehler")" = "$kein_bildschirm" ] || fehler "$umgebung: $(cat "$arbeit/fehler")"
    [ ! -s "$arbeit/aus" ] || fehler "$umgebung: Ausgabe $(cat "$arbeit/aus")"
    echo "OK: $umgebung: Exit-Code 1, die deutsche Zeile"
done

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
breite=1280
hoehe=800

# Starts the program in the folder $1, with the shell command $2 before it (a limit, say), and
# sets fenster to its main window.
starten() {
    (cd "$1" && eval "$2" && exec "$programm") >"$arbeit/programm.log" 2>&1 &
    programm_pid=$!
    fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
        || fehler "das Fenster erscheint nicht"
    xdotool windowfocus --sync "$fenster"
}
klick() { xdotool mousemove --window "$fenster" "$1" "$2" click 1; }
berechnen() { klick 148 612; }
datendatei() { klick 852 532; }

# Waits for the message box, checks that it lies on the screen and shows the text $1, and sets
# boxtext and boxgroesse. A triple click selects the text; while the program is still busy (a
# million digits to lay out) the clicks may count as a double click, which selects one word only,
# so the reading is tried a few times.
box_pruefen() {
    local erwartet=$1
    box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Pegelrechner$' | head -n1) \
        || fehler "keine Meldung erscheint"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$box")"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le $breite ] && [ $((Y + HEIGHT)) -le $hoehe ] \
        || fehler "die Meldung ($WIDTH x $HEIGHT bei $X,$Y) passt nicht auf den Bildschirm ($breite x $hoehe)"
    boxgroesse="${WIDTH}x${HEIGHT}"
    boxtext=
    for _ in 1 2 3 4 5; do
        xdotool mousemove --window "$box" $((WIDTH / 2)) 20 click --repeat 3 --delay 60 1
        if timeout 5 xclip -o -selection primary -t UTF8_STRING >"$arbeit/auswahl" 2>/dev/null; then
            boxtext=$(cat "$arbeit/auswahl")
            [ "$boxtext" = "$erwartet" ] && return 0
        fi
        sleep 0.5
    done
    fehler "die Meldung zeigt „${boxtext:0:300}“ statt „$erwartet“"
}

# Confirms the box and ends the program with "Programm  beenden": it must still answer.
box_schliessen_und_beenden() {
    xdotool key Return
    warte 100 bash -c '! xdotool search --onlyvisible --name "^Pegelrechner$" >/dev/null' \
        || fehler "die Meldung schließt nicht"
    klick 652 612
    warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "das Programm endet nicht"
    local code=0
    wait "$programm_pid" || code=$?
    programm_pid=
    [ "$code" -eq 0 ] || fehler "Exit-Code $code"
}

name=GWTR-70-100-120-10-m.DAT

# A FIFO with the data file's name: the box at once, nobody needs to read the FIFO.
mkdir "$arbeit/fifo"
mkfifo "$arbeit/fifo/$name"
starten "$arbeit/fifo" :
berechnen
datendatei
box_pruefen "Fehler beim Erzeugen der DatenDatei!"
box_schliessen_und_beenden
[ -p "$arbeit/fifo/$name" ] || fehler "FIFO: die FIFO ist ersetzt"
echo "OK: FIFO: „$boxtext“ ($boxgroesse), Exit-Code 0"

# A file size limit of 2 blocks (2048 bytes) and an earlier data file: the box names the error,
# the earlier file stays byte for byte, and the program goes on.
mkdir "$arbeit/grenze"
printf 'eine gute frühere Datei\r\n' >"$arbeit/grenze/$name"
cp "$arbeit/grenze/$name" "$arbeit/gut"
starten "$arbeit/grenze" "ulimit -f 2"
berechnen
datendatei
box_pruefen "E/A-Fehler 27."
box_schliessen_und_beenden
cmp "$arbeit/grenze/$name" "$arbeit/gut" || fehler "Größengrenze: die frühere Datei ist verändert"
[ "$(ls -A "$arbeit/grenze")" = "$name" ] || fehler "Größengrenze: weitere Dateien: $(ls -A "$arbeit/grenze")"
echo "OK: Dateigrößengrenze: „$boxtext“ ($boxgroesse), frühere Datei unverändert, Exit-Code 0"

# A million digits from the clipboard into a field; "Berechnen" for "Trinkdauer in Min."; the
# weight field reads its text at once.
head -c 1000000 /dev/zero | tr '\0' '7' >"$arbeit/ziffern"
kurz="'77777777777777777777…77777777777777777777' ist kein gültiger Integerwert."
for feld in "Trinkdauer 204 122 berechnen" "Gewicht 204 202 :"; do
    read -r bezeichnung x y danach <<<"$feld"
    xclip -quiet -selection clipboard -i <"$arbeit/ziffern" >/dev/null 2>&1 &
    xclip_pid=$!
    mkdir "$arbeit/$bezeichnung"
    starten "$arbeit/$bezeichnung" :
    klick "$x" "$y"
    xdotool key --window "$fenster" ctrl+a ctrl+v
    $danach
    box_pruefen "$kurz"
    box_schliessen_und_beenden
    kill "$xclip_pid" 2>/dev/null || true
    xclip_pid=
    echo "OK: eine Million Ziffern in $bezeichnung: „$boxtext“ ($boxgroesse), Exit-Code 0"
done
