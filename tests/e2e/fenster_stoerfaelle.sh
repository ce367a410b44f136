#!/usr/bin/env bash
# The real window program under conditions a user's system may set up:
#   - no screen that answers: no DISPLAY, a DISPLAY without a server, a WAYLAND_DISPLAY without a
#     compositor: one German line and exit code 1;
#   - on a virtual screen (Xvfb), driven with xdotool: a FIFO with the data file's name, a file size
#     limit with an earlier data file, a million digits pasted into "Trinkdauer in Min." or
#     "Gewicht in kg". Each time a message box must appear with its text, fit on the screen, and
#     the program must go on and end with exit code 0 by "Programm  beenden";
#   - a screen that answers but a Qt that cannot start (a wrong platform, no platform plugins,
#     QT_FATAL_WARNINGS), also in a Latin-1 locale: the true reason in one German line, exit code 1;
#   - limits of memory, open files and stack: the window runs, or one German line and exit code 1;
#   - the chart's export from a deleted working folder, the chart without /proc, and the X server
#     going away under the window.
# The text of a box is read as a user can copy it: a triple click selects it, xclip reads the
# selection. Every wait has its limit, so that a hang fails the test instead of stopping it.
#   - the same memory limit on a machine with 64 CPUs (the library $2 makes the program see them),
#     and with PEGEL_THREADS asking for 64 threads: the window needs no more than on 2 cores.
#   fenster_stoerfaelle.sh <pegelrechner> <viele_kerne.so>
set -euo pipefail
programm=$(realpath "$1")
viele_kerne=$(realpath "$2")

arbeit=$(mktemp -d)
xvfb_pid=
programm_pid=
xclip_pid=
aufraeumen() {
    for pid in "$programm_pid" "$xclip_pid" "$xvfb_pid" "${xvfb2_pid:-}"; do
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
berechnen() { KlickAuf "$fenster" Berechnen; }
datendatei() { KlickAuf "$fenster" DatenDatei; }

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
    KlickAuf "$fenster" Beenden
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
for feld in "Trinkdauer Edit1 berechnen" "Gewicht Edit3 :"; do
    read -r bezeichnung ziel danach <<<"$feld"
    xclip -quiet -selection clipboard -i <"$arbeit/ziffern" >/dev/null 2>&1 &
    xclip_pid=$!
    mkdir "$arbeit/$bezeichnung"
    starten "$arbeit/$bezeichnung" :
    KlickAuf "$fenster" "$ziel"
    xdotool key --window "$fenster" ctrl+a ctrl+v
    $danach
    box_pruefen "$kurz"
    box_schliessen_und_beenden
    kill "$xclip_pid" 2>/dev/null || true
    xclip_pid=
    echo "OK: eine Million Ziffern in $bezeichnung: „$boxtext“ ($boxgroesse), Exit-Code 0"
done

# Qt cannot start although the screen answers: the line names the platform and the true reason,
# not the missing screen; in a Latin-1 locale it comes in Latin-1.
nur_zeile() { # $1: case, $2: expected line or its beginning followed by "*"
    [ "$code" -eq 1 ] || fehler "$1: Exit-Code $code statt 1; $(cat "$arbeit/fehler")"
    [ "$(wc -l <"$arbeit/fehler")" -eq 1 ] || fehler "$1: mehr als eine Zeile: $(cat "$arbeit/fehler")"
    # shellcheck disable=SC2053
    [[ "$(cat "$arbeit/fehler")" == $2 ]] || fehler "$1: $(cat "$arbeit/fehler")"
    echo "OK: $1: Exit-Code 1, „$(cat "$arbeit/fehler")“"
}
qt_start() { # $1: case; the rest: the command before the program
    local fall=$1
    shift
    code=0
    (cd "$arbeit" && env XDG_RUNTIME_DIR="$arbeit/laufzeit" "$@" timeout 30 "$programm") >"$arbeit/aus" 2>"$arbeit/fehler" \
        || code=$?
    [ ! -s "$arbeit/aus" ] || fehler "$fall: Ausgabe $(cat "$arbeit/aus")"
}
qt_start "QT_QPA_PLATFORM=bogus" QT_QPA_PLATFORM=bogus
nur_zeile "QT_QPA_PLATFORM=bogus" \
    "Der Pegelrechner kann nicht starten: Die Qt-Plattform „bogus“ ist nicht installiert (QT_QPA_PLATFORM); vorhanden sind: *xcb*."
# Without XDG_RUNTIME_DIR Qt warns, and the variable makes that warning fatal.
qt_start "QT_FATAL_WARNINGS=1" XDG_RUNTIME_DIR= QT_FATAL_WARNINGS=1
nur_zeile "QT_FATAL_WARNINGS=1" \
    "Der Pegelrechner kann nicht starten: Qt hat gewarnt, und QT_FATAL_WARNINGS bzw. QT_FATAL_CRITICALS macht daraus einen Abbruch."
if [ "$(id -u)" -eq 0 ]; then
    plattformen=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)")
    mkdir "$arbeit/leer"
    qt_start "ohne Qts Plattform-Module" unshare -m sh -c "mount --bind '$arbeit/leer' '$plattformen' && exec \"\$0\" \"\$@\""
    nur_zeile "ohne Qts Plattform-Module" \
        "Der Pegelrechner kann nicht starten: Die Qt-Plattform „xcb“ ist nicht installiert; es fehlen Qts Plattform-Module, das Debian-Paket qt6-qpa-plugins."
fi
mkdir "$arbeit/locales"
localedef -i de_DE -f ISO-8859-1 "$arbeit/locales/de_DE.ISO-8859-1" >/dev/null 2>&1 \
    || fehler "localedef: kein Latin-1-Locale (Paket locales)"
qt_start "Latin-1" LOCPATH="$arbeit/locales" LC_ALL=de_DE.ISO-8859-1 QT_QPA_PLATFORM=bogus
! grep -q $'\xE2\x80' "$arbeit/fehler" || fehler "Latin-1: UTF-8 in $(cat "$arbeit/fehler")"
iconv -f ISO-8859-1 -t UTF-8 "$arbeit/fehler" >"$arbeit/fehler.utf8"
mv "$arbeit/fehler.utf8" "$arbeit/fehler"
nur_zeile "Latin-1" "Der Pegelrechner kann nicht starten: Die Qt-Plattform *bogus* ist nicht installiert*"

# Limits of memory, files and stack: the window runs (it calculates and writes its data file), or
# it says in one German line why it cannot and ends with 1; never a signal.
laeuft_oder_meldet() { # $1: the limit; $2: "laeuft" when only running counts
    grenzen=$((${grenzen:-0} + 1))
    local ordner="$arbeit/grenze-$grenzen"
    mkdir "$ordner"
    (cd "$ordner" && eval "$1" && XDG_RUNTIME_DIR="$arbeit/laufzeit" exec timeout 60 "$programm") \
        >"$arbeit/programm.log" 2>&1 &
    programm_pid=$!
    fenster=
    for _ in $(seq 300); do
        fenster=$(xdotool search --onlyvisible --name '^Der Pegelrechner$' 2>/dev/null | head -n1) || true
        [ -n "$fenster" ] && break
        kill -0 "$programm_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$fenster" ]; then
        # Out of files the program may also end after its window has appeared, when Qt starts a
        # helper thread: then with its German line, as before the window.
        { xdotool windowfocus --sync "$fenster" && berechnen && datendatei; } 2>/dev/null || true
        warte 100 bash -c "test -s '$ordner/$name' || ! kill -0 $programm_pid 2>/dev/null" || true
        if [ ! -s "$ordner/$name" ] && ! kill -0 "$programm_pid" 2>/dev/null && [ "${2:-}" != laeuft ]; then
            code=0
            wait "$programm_pid" || code=$?
            programm_pid=
            cp "$arbeit/programm.log" "$arbeit/fehler"
            nur_zeile "$1" "Der Pegelrechner muss beendet werden: *"
            return
        fi
        [ -s "$ordner/$name" ] || fehler "$1: keine Daten-Datei"
        KlickAuf "$fenster" Beenden
        warte 200 bash -c "! kill -0 $programm_pid 2>/dev/null" || fehler "$1: das Programm endet nicht"
        code=0
        wait "$programm_pid" || code=$?
        programm_pid=
        [ "$code" -eq 0 ] || fehler "$1: Exit-Code $code"
        ! grep -q "Thread creation error" "$arbeit/programm.log" || fehler "$1: ein Thread startet nicht"
        echo "OK: $1: das Fenster läuft, Daten-Datei, Exit-Code 0"
        return
    fi
    code=0
    wait "$programm_pid" || code=$?
    programm_pid=
    [ "${2:-}" != laeuft ] || fehler "$1: kein Fenster, Exit-Code $code: $(cat "$arbeit/programm.log")"
    cp "$arbeit/programm.log" "$arbeit/fehler"
    nur_zeile "$1" "Der Pegelrechner *"
}
laeuft_oder_meldet "ulimit -v 120000" laeuft
laeuft_oder_meldet "ulimit -v 100000" laeuft
laeuft_oder_meldet "ulimit -v 100000 && export LD_PRELOAD='$viele_kerne'" laeuft
laeuft_oder_meldet "ulimit -v 100000 && export PEGEL_THREADS=64" laeuft
laeuft_oder_meldet "ulimit -v 80000"
laeuft_oder_meldet "ulimit -n 8"
laeuft_oder_meldet "ulimit -s 256" laeuft

# The chart's export while the working folder has been deleted: the dialog offers the home folder,
# never the file-system root.
mkdir "$arbeit/heim" "$arbeit/geloescht"
[ ! -e /export-geloescht.png ] || fehler "/export-geloescht.png gibt es schon"
starten "$arbeit/geloescht" "export HOME='$arbeit/heim' && rmdir '$arbeit/geloescht'"
berechnen
sichtbar() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
for _ in 1 2 3 4 5; do
    KlickAuf "$fenster" StringGrid1 3 # the context menu of the table
    sleep 0.5
    xdotool key v
    warte 50 sichtbar '^Der Pegelrechner – Verlauf$' && break
    xdotool key Escape
done
verlauf=$(xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' | head -n1)
[ -n "$verlauf" ] || fehler "gelöschter Ordner: kein Verlaufsfenster"
xdotool windowfocus --sync "$verlauf"
xdotool key alt+e
warte 200 sichtbar '^Verlauf exportieren$' || fehler "gelöschter Ordner: kein Dateidialog"
xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Verlauf exportieren$' | head -n1)"
xdotool key ctrl+a
xdotool type --delay 30 export-geloescht.png
xdotool key Return
warte 100 test -s "$arbeit/heim/export-geloescht.png" || {
    rm -f /export-geloescht.png
    fehler "gelöschter Ordner: kein Bild im persönlichen Ordner"
}
[ ! -e /export-geloescht.png ] || { rm -f /export-geloescht.png; fehler "gelöschter Ordner: Bild in /"; }
kill "$programm_pid"
wait "$programm_pid" || true
programm_pid=
echo "OK: Export bei gelöschtem Arbeitsordner: $arbeit/heim/export-geloescht.png"

# Without /proc (a chroot, a sandbox) the program does not know its own place: the chart's module
# is searched nowhere else, and the box says so in German. Hiding /proc needs root.
if [ "$(id -u)" -eq 0 ]; then
    mkdir "$arbeit/ohne-proc" "$arbeit/leer-proc"
    (cd "$arbeit/ohne-proc" && XDG_RUNTIME_DIR="$arbeit/laufzeit" \
        exec unshare -m sh -c "mount --bind '$arbeit/leer-proc' /proc && exec '$programm'") >"$arbeit/programm.log" 2>&1 &
    programm_pid=$!
    fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
        || fehler "ohne /proc: das Fenster erscheint nicht"
    xdotool windowfocus --sync "$fenster"
    berechnen
    for _ in 1 2 3 4 5; do
        KlickAuf "$fenster" StringGrid1 3
        sleep 0.5
        xdotool key v
        warte 50 sichtbar '^Pegelrechner$' && break
        xdotool key Escape
    done
    box=$(xdotool search --onlyvisible --name '^Pegelrechner$' | head -n1)
    [ -n "$box" ] || fehler "ohne /proc: keine Meldung"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    # The second line of the text: a triple click selects one line (taken as a double click, one
    # word, which is passed over).
    zeilen=
    for y in 20 24 28 32 36 40 44 48 52; do
        xdotool mousemove --window "$box" $((WIDTH / 2)) "$y" click --repeat 3 --delay 60 1
        zeile=$(timeout 5 xclip -o -selection primary -t UTF8_STRING 2>/dev/null) || true
        case "$zeile" in *" "*) ;; *) continue ;; esac
        case "$zeilen" in *"$zeile"*) ;; *) zeilen="$zeilen$zeile|" ;; esac
    done
    [ "$zeilen" = "Das Modul pegelrechner-verlauf.so für den Verlauf konnte nicht geladen werden:|Der Ort des Programms ist unbekannt (/proc/self/exe ist nicht lesbar), und anderswo wird das Modul nicht gesucht.|" ] \
        || fehler "ohne /proc: die Meldung zeigt „$zeilen“"
    xdotool key Return
    kill "$programm_pid"
    wait "$programm_pid" || true
    programm_pid=
    echo "OK: ohne /proc: „$zeilen“"
fi

# The X server goes away under the window: one German line, exit code 1.
Xvfb -displayfd 4 -nolisten tcp 4>"$arbeit/display2" 2>/dev/null &
xvfb2_pid=$!
warte 150 test -s "$arbeit/display2" || fehler "das zweite Xvfb startet nicht"
(cd "$arbeit" && DISPLAY=":$(head -n1 "$arbeit/display2")" XDG_RUNTIME_DIR="$arbeit/laufzeit" exec timeout 60 "$programm") \
    >"$arbeit/programm.log" 2>&1 &
programm_pid=$!
warte 300 bash -c "DISPLAY=:$(head -n1 "$arbeit/display2") xdotool search --onlyvisible --name '^Der Pegelrechner$' >/dev/null 2>&1" \
    || { kill "$xvfb2_pid"; fehler "kein Fenster auf dem zweiten Xvfb"; }
kill "$xvfb2_pid"
wait "$xvfb2_pid" || true
code=0
wait "$programm_pid" || code=$?
programm_pid=
cp "$arbeit/programm.log" "$arbeit/fehler"
nur_zeile "X-Server beendet" "Die Verbindung zum Bildschirm ist abgebrochen (der X-Server ist beendet); der Pegelrechner endet."
