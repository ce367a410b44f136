# Sourced by the scripts that need a virtual screen; they also share Arbeitsplatz and warte.

# Arbeitsplatz: a fresh working folder in arbeit. When the script ends, the program (programm_pid,
# where set), Xvfb (xvfb_pid) and the folder go with it.
Arbeitsplatz() {
    arbeit=$(mktemp -d)
    xvfb_pid=
    programm_pid=
    trap ArbeitsplatzRaeumen EXIT
}
ArbeitsplatzRaeumen() {
    if [ -n "$programm_pid" ]; then kill "$programm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$arbeit"
    if [ -n "${PEGEL_LAUFZEIT:-}" ]; then rm -rf "$PEGEL_LAUFZEIT"; fi
}

# EigeneSitzung SKRIPT [ARGUMENTE ...]: runs the script anew inside a session bus of its own, which ends
# with it, and with a runtime folder of its own (XDG_RUNTIME_DIR). The accessibility bus puts its socket
# there; without one it lies in ~/.cache/at-spi under the same name for every session, and two tests that
# run at the same time would take or remove each other's bus. Returns at once inside that session.
EigeneSitzung() {
    if [ "${PEGEL_SITZUNGSBUS:-}" = "$$" ] || [ "${PEGEL_SITZUNGSBUS:-}" = "$PPID" ]; then
        return 0
    fi
    local laufzeit
    laufzeit=$(mktemp -d)
    chmod 700 "$laufzeit"
    exec env PEGEL_SITZUNGSBUS=$$ PEGEL_LAUFZEIT="$laufzeit" XDG_RUNTIME_DIR="$laufzeit" \
        dbus-run-session -- bash "$@"
}

# XvfbStarten ORDNER [BREITExHOEHE]: starts Xvfb on a free display with a screen of that size (default
# 1280x800), sets xvfb_pid and exports DISPLAY; the display number and Xvfb's log are kept in
# ORDNER. The caller stops Xvfb with kill "$xvfb_pid".
XvfbStarten() {
    local ordner=$1 groesse=${2:-1280x800}
    # Xvfb picks a free display itself and writes its number to the file descriptor.
    Xvfb -displayfd 3 -screen 0 "${groesse}x24" -nolisten tcp -noreset 3>"$ordner/display" 2>"$ordner/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 150); do
        [ -s "$ordner/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$ordner/display" ]; then
        cat "$ordner/xvfb.log" >&2
        echo "Xvfb startet nicht" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$ordner/display")"
    export DISPLAY
}

# The main window's controls as click targets, at scale 1: a few pixels into each control, its
# container's corner plus its own place in the layout (Edit1: Startwerte at 24, 64, the field at 144, 48
# in it). Ergebnisse is its free area left of the captions, StringGrid1 a cell of the table inside it.
declare -A Ziele=(
    [Edit1]="204 122" [Edit2]="204 162" [Edit3]="204 202"
    [TRBweiblich]="70 320" [TRBhalb]="86 496" [TRBdreiviertel]="86 520"
    [Aufgabe1]="765 124" [Aufgabe2a]="765 180" [Aufgabe2b]="765 236" [Aufgabe2c]="765 308"
    [Berechnen]="148 612" [Beenden]="652 612" [DatenDatei]="852 532"
    [Ergebnisse]="332 160" [StringGrid1]="452 466"
)
# Ziel NAME [MASSSTAB]: the target's x and y in the window, at that scale (default 1).
Ziel() {
    local ort=${Ziele[$1]:?unbekanntes Ziel $1} massstab=${2:-1}
    awk -v x="${ort% *}" -v y="${ort#* }" -v m="$massstab" 'BEGIN { printf "%d %d\n", x * m + 0.5, y * m + 0.5 }'
}
# KlickAuf FENSTER NAME [KNOPF]: a click on the named control (1 left, 3 right).
KlickAuf() {
    local ort
    ort=$(Ziel "$2")
    # shellcheck disable=SC2086 # x and y as two words
    xdotool mousemove --window "$1" $ort click "${3:-1}"
}

# HauptfensterStarten PROGRAMM: starts the program in arbeit, sets programm_pid and fenster (the main
# window, focused).
HauptfensterStarten() {
    (cd "$arbeit" && exec "$1") &
    programm_pid=$!
    fenster=$(timeout 20 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1)
    xdotool windowfocus --sync "$fenster"
}
# VerlaufOeffnen: "Verlauf zeigen" from the table's context menu of fenster (a right click on a cell,
# then its mnemonic, again should the menu not have been open yet); sets verlauf to the chart window.
VerlaufOeffnen() {
    for _ in 1 2 3 4 5; do
        KlickAuf "$fenster" StringGrid1 3
        sleep 0.5
        xdotool key v
        warte 50 xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' >/dev/null && break
        xdotool key Escape
    done
    verlauf=$(timeout 20 xdotool search --sync --onlyvisible --name '^Der Pegelrechner – Verlauf$' | head -n1)
}

# Waits up to $1 tenths of a second for the command after it to succeed.
warte() {
    local zehntel=$1
    shift
    for _ in $(seq "$zehntel"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
