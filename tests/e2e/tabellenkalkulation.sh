#!/usr/bin/env bash
# The numbers of the real program in a real spreadsheet. The program runs on a virtual screen,
# once with German and once with English settings: "Berechnen", a click into the table, Ctrl+A,
# Ctrl+C; the clipboard is read as another program reads it (xclip: the HTML table and the plain
# text); then the chart window exports its CSV through the file dialog, under a name ending in
# .csv, in the form of the program's settings. pegelrechner-cli writes its two CSV forms and the data
# file. Headless
# LibreOffice Calc, with a profile of its own set to German and then to English, opens each of them
# (tabellenkalkulation.py): every number must arrive as a number equal to the one shown.
#   tabellenkalkulation.sh <pegelrechner> <pegelrechner-cli> <tabellenkalkulation.py>
set -euo pipefail
programm=$(realpath "$1")
cli=$(realpath "$2")
pruefer=$(realpath "$3")

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
Arbeitsplatz
calc_pid=
# Calc runs in a process group of its own (timeout makes one), which is killed whole: its launcher
# ignores a request to end and would leave the office process behind.
Aufraeumen() {
    if [ -n "$calc_pid" ]; then kill -KILL -- "-$calc_pid" 2>/dev/null || true; fi
    ArbeitsplatzRaeumen
}
trap Aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    [ -f "$arbeit/programm.log" ] && cat "$arbeit/programm.log" >&2
    exit 1
}
command -v soffice >/dev/null || fehler "LibreOffice Calc fehlt (libreoffice-calc-nogui)"
/usr/bin/python3 -c 'import uno' 2>/dev/null || fehler "python3-uno fehlt"

XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
daten="$arbeit/daten"
mkdir "$daten"

sichtbar() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
zwischenablage_hat_html() { timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx text/html; }

# Runs the program with the settings $1 (de or en) and collects its table copy and chart CSV.
sammeln() {
    local sprache=$1 gebiet
    gebiet=$([ "$1" = de ] && echo de_DE.UTF-8 || echo en_US.UTF-8)
    mkdir "$arbeit/$sprache"
    (cd "$arbeit/$sprache" && LANG=$gebiet LC_ALL=$gebiet LANGUAGE= exec "$programm") >"$arbeit/programm.log" 2>&1 &
    programm_pid=$!
    local fenster
    fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
        || fehler "das Fenster erscheint nicht ($sprache)"
    xdotool windowfocus --sync "$fenster"

    KlickAuf "$fenster" Berechnen
    # A click on a cell of the table, then Ctrl+A and Ctrl+C, until the clipboard holds the table.
    local kopiert=0
    for _ in 1 2 3 4 5; do
        KlickAuf "$fenster" StringGrid1
        sleep 0.3
        xdotool key ctrl+a ctrl+c
        if warte 50 zwischenablage_hat_html; then kopiert=1; break; fi
    done
    [ "$kopiert" = 1 ] || fehler "keine HTML-Tabelle in der Zwischenablage ($sprache)"
    timeout 5 xclip -o -selection clipboard -t text/html >"$daten/kopie-$sprache.html" || fehler "xclip text/html"
    timeout 5 xclip -o -selection clipboard -t UTF8_STRING >"$daten/kopie-$sprache.txt" || fehler "xclip UTF8_STRING"
    [ "$(wc -l <"$daten/kopie-$sprache.txt")" -eq 151 ] || fehler "der Text der Kopie hat nicht 151 Zeilen ($sprache)"

    # The chart window from the table's context menu (V), its export (Alt+E) under a name ending in
    # .csv while the dialog offers PNG: the form of the program's settings.
    local offen=0
    for _ in 1 2 3 4 5; do
        KlickAuf "$fenster" StringGrid1 3
        sleep 0.5
        xdotool key v
        if warte 50 sichtbar '^Der Pegelrechner .+ Verlauf$'; then offen=1; break; fi
        xdotool key Escape
    done
    [ "$offen" = 1 ] || fehler "das Verlaufsfenster erscheint nicht ($sprache)"
    local verlauf dialog
    verlauf=$(xdotool search --onlyvisible --name '^Der Pegelrechner .+ Verlauf$' | head -n1)
    xdotool windowfocus --sync "$verlauf"
    xdotool key alt+e
    warte 200 sichtbar '^Verlauf exportieren$' || fehler "der Dateidialog erscheint nicht ($sprache)"
    dialog=$(xdotool search --onlyvisible --name '^Verlauf exportieren$' | head -n1)
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 30 "verlauf-$sprache.csv"
    xdotool key Return
    warte 200 test -s "$arbeit/$sprache/verlauf-$sprache.csv" || fehler "keine CSV des Verlaufs ($sprache)"
    sleep 0.5
    cp "$arbeit/$sprache/verlauf-$sprache.csv" "$daten/"

    kill "$programm_pid"
    wait "$programm_pid" 2>/dev/null || true
    programm_pid=
}

sammeln de
sammeln en
(cd "$daten" && "$cli" --json --datei >werte.json)
"$cli" --csv >"$daten/cli-international.csv"
"$cli" --csv-dezimalkomma >"$daten/cli-tabellenkalkulation.csv"
echo "Gesammelt: $(cd "$daten" && echo *)"

# Calc with a profile of its own for each setting; it may hang, so every run has its limit.
for gebiet in de-DE en-US; do
    profil="$arbeit/calc-$gebiet"
    mkdir -p "$profil/user"
    cat >"$profil/user/registrymodifications.xcu" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$gebiet</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>$gebiet</value></prop></item>
</oor:items>
EOF
    leitung="pegel-calc-$$-$gebiet"
    umgebung=$([ "$gebiet" = de-DE ] && echo de_DE.UTF-8 || echo en_US.UTF-8)
    LANG=$umgebung LC_ALL=$umgebung timeout 240 soffice --headless --invisible --norestore --nologo --nodefault \
        "-env:UserInstallation=file://$profil" "--accept=pipe,name=$leitung;urp;" >"$arbeit/calc-$gebiet.log" 2>&1 &
    calc_pid=$!
    timeout 200 /usr/bin/python3 "$pruefer" "$leitung" "$gebiet" "$daten" || fehler "Calc $gebiet"
    timeout 30 tail --pid="$calc_pid" -f /dev/null || kill -KILL -- "-$calc_pid" 2>/dev/null || true
    calc_pid=
done
echo "OK: Tabellenkopie, Verlaufs-CSV und CSV von pegelrechner-cli kommen in Calc deutsch und englisch als Zahlen an"
