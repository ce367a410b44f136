#!/usr/bin/env bash
# Installs the package as a user would and runs what it installed. Asked for with
# PEGEL_PAKET_INSTALLIEREN=1 (make test-paket, and CI) and run as root: with apt-get, which also
# resolves its dependencies; afterwards it is purged, and not one of its files may remain. Otherwise,
# or when a package of this name is installed already (it is then left alone), the package is
# unpacked with dpkg -x into a temporary root, and the system is not touched.
# Checks: the installed pegelrechner-cli prints what the build tree's prints; it finds its drawing
# module; the menu entry's command opens the window "Der Pegelrechner" on a virtual screen, and
# that window its chart window from the installed module.
#   installation.sh <package> <pegelrechner-cli of the build tree>
set -euo pipefail
deb=$(realpath "$1")
cli_bau=$(realpath "$2")
skripte=$(cd "$(dirname "$0")/../../scripts" && pwd)

arbeit=$(mktemp -d)
installiert=0
xvfb_pid=
fenster_pid=
apt=(apt-get -q -o DPkg::Lock::Timeout=300)
export DEBIAN_FRONTEND=noninteractive

# apt's and dpkg's progress goes to a log, shown when they fail.
apt_log() {
    "$@" >"$arbeit/apt.log" 2>&1 || { local code=$?; cat "$arbeit/apt.log" >&2; return $code; }
}
entfernen() {
    apt_log timeout 400 "${apt[@]}" purge -y pegelrechner || apt_log timeout 120 dpkg --purge pegelrechner
}
aufraeumen() {
    if [ -n "$fenster_pid" ]; then kill "$fenster_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    # A run that failed half-way must not leave the package installed.
    if [ "$installiert" = 1 ]; then
        echo "Aufräumen: entferne pegelrechner" >&2
        entfernen >&2 || true
    fi
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
trap 'exit 1' INT TERM HUP
fehler() { echo "FEHLER: $*" >&2; exit 1; }

paket_da() { dpkg-query -W -f='${Status}' pegelrechner 2>/dev/null | grep -q 'ok installed'; }

if [ "${PEGEL_PAKET_INSTALLIEREN:-0}" = 1 ] && [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' pegelrechner 2>/dev/null | grep -q 'installed'; then
    art=apt
    wurzel=
    # The package's folders that exist before it comes: these stay after it is purged.
    dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' |
        while read -r ordner; do [ -d "$ordner" ] && echo "$ordner"; done >"$arbeit/ordner-vorher"
    installiert=1
    apt_log timeout 600 "${apt[@]}" install -y --no-install-recommends "$deb" || fehler "apt-get install scheitert"
    paket_da || fehler "das Paket ist nach apt-get install nicht installiert"
    PATH=/usr/bin:$PATH
else
    art=dpkg-x
    # Asked for in CI (make test-paket), the installation must really happen there.
    [ "${CI:-}" != true ] || [ "${PEGEL_PAKET_INSTALLIEREN:-0}" != 1 ] ||
        fehler "in CI wird das Paket wirklich installiert (als root, ohne ein schon installiertes pegelrechner)"
    wurzel=$arbeit/wurzel
    dpkg -x "$deb" "$wurzel"
    PATH=$wurzel/usr/bin:$PATH
fi
echo "Installation: $art"

cli=$(command -v pegelrechner-cli)
[ "$cli" = "$wurzel/usr/bin/pegelrechner-cli" ] || fehler "pegelrechner-cli ist $cli"

mkdir "$arbeit/lauf"
cd "$arbeit/lauf"
faelle=(
    "--json"
    "--json --geschlecht w --magen 3/4 --trinkdauer 90 --gewicht 80 --alkoholmenge 50"
    "--json --aufgabe 1 --trinkdauer 901 --alkoholmenge 400"
    "--json --trinkdauer 0"
    "--csv --aufgabe 2b --geschlecht w"
    ""
)
for fall in "${faelle[@]}"; do
    # shellcheck disable=SC2086
    { code_bau=0; "$cli_bau" $fall >bau.txt 2>&1 || code_bau=$?; }
    # shellcheck disable=SC2086
    { code=0; "$cli" $fall >installiert.txt 2>&1 || code=$?; }
    [ "$code" = "$code_bau" ] || fehler "pegelrechner-cli $fall: Rückgabe $code statt $code_bau"
    cmp -s bau.txt installiert.txt || { diff bau.txt installiert.txt | head -20 >&2; fehler "pegelrechner-cli $fall: andere Ausgabe"; }
done

"$cli" --plot verlauf.png >/dev/null || fehler "das installierte pegelrechner-cli zeichnet nicht"
[ "$(head -c 8 verlauf.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fehler "verlauf.png ist kein PNG"

if [ "$art" = apt ]; then
    [ "$(man -w pegelrechner-cli)" = /usr/share/man/man1/pegelrechner-cli.1.gz ] || fehler "man findet pegelrechner-cli(1) nicht"
    [ "$(man -w pegelrechner)" = /usr/share/man/man1/pegelrechner.1.gz ] || fehler "man findet pegelrechner(1) nicht"
    # bash-completion loads the completion on the first Tab after the command's name.
    bash -c 'source /usr/share/bash-completion/bash_completion && __load_completion pegelrechner-cli &&
        complete -p pegelrechner-cli' | grep -q _pegelrechner_cli || fehler "bash lädt die Vervollständigung nicht"
fi

# The window, started with the menu entry's command.
befehl=$(sed -n 's/^Exec=//p' "$wurzel/usr/share/applications/pegelrechner.desktop")
[ "$(command -v "$befehl")" = "$wurzel/usr/bin/pegelrechner" ] || fehler "Exec=$befehl ist nicht das installierte Programm"
# shellcheck source=scripts/xvfb.sh
source "$skripte/xvfb.sh"
XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$befehl" >"$arbeit/fenster.log" 2>&1 &
fenster_pid=$!
fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
    || { cat "$arbeit/fenster.log" >&2; fehler "das Fenster erscheint nicht"; }
titel=$(xprop -id "$fenster" _NET_WM_NAME)
[ "$titel" = '_NET_WM_NAME(UTF8_STRING) = "Der Pegelrechner"' ] || fehler "Fenstertitel: $titel"
[ "$(xprop -id "$fenster" _NET_WM_PID | awk '{ print $3 }')" = "$fenster_pid" ] || fehler "das Fenster gehört nicht zum gestarteten Programm"
# The chart window from its installed module: a right click on the table, then V (again, should
# the menu not have been open yet).
xdotool windowfocus --sync "$fenster"
verlauf=0
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$fenster" 452 466 click 3
    sleep 0.5
    xdotool key v
    if warte 50 xdotool search --onlyvisible --name '^Der Pegelrechner – Verlauf$' >/dev/null; then verlauf=1; break; fi
    xdotool key Escape
done
[ "$verlauf" = 1 ] || { cat "$arbeit/fenster.log" >&2; fehler "das Verlaufsfenster erscheint nicht"; }
kill "$fenster_pid"
wait "$fenster_pid" 2>/dev/null || true
fenster_pid=
kill "$xvfb_pid"
xvfb_pid=
echo "Fenster: $titel"

if [ "$art" = apt ]; then
    dpkg -L pegelrechner >"$arbeit/liste"
    cd /
    entfernen || fehler "apt-get purge scheitert"
    installiert=0
    ! dpkg-query -W -f='${Status}' pegelrechner 2>/dev/null | grep -q installed || fehler "das Paket ist noch da"
    rest=()
    while read -r pfad; do
        [ -e "$pfad" ] || [ -L "$pfad" ] || continue
        if [ -d "$pfad" ] && [ ! -L "$pfad" ] && grep -qxF "$pfad" "$arbeit/ordner-vorher"; then continue; fi
        rest+=("$pfad")
    done <"$arbeit/liste"
    [ ${#rest[@]} -eq 0 ] || fehler "nach dem Entfernen noch da: ${rest[*]}"
    echo "Entfernt: keiner der $(wc -l <"$arbeit/liste") Pfade des Pakets ist übrig"
fi
echo "OK: installiert mit $art, pegelrechner-cli gleich dem Bauordner, Fenster und Verlaufsfenster erscheinen"
