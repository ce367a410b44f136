#!/usr/bin/env bash
# The real program on a virtual screen with the accessibility bus of a desktop session: a session
# bus of its own, on which the AT-SPI bus starts when first asked for, and the accessibility
# switched on there as a screen reader does it. zugang_atspi.py then reads the window through the
# bus and checks what a screen reader would find.
#   zugang_atspi.sh <pegelrechner> <zugang_atspi.py>
set -euo pipefail
programm=$(realpath "$1")
skript=$(realpath "$2")

# shellcheck source=scripts/xvfb.sh
source "$(dirname "$0")/../../scripts/xvfb.sh"
# A session bus and a runtime folder of its own, on which the accessibility bus starts.
EigeneSitzung "$0" "$@"

Arbeitsplatz
fehler() { echo "FEHLER: $*" >&2; exit 1; }

XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

# What a screen reader does when it starts: it switches the accessibility of the session on.
timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null \
    || fehler "der Zugänglichkeitsbus antwortet nicht"

mkdir "$arbeit/programm"
(cd "$arbeit/programm" && exec "$programm") >"$arbeit/programm.log" 2>&1 &
programm_pid=$!

code=0
timeout 90 /usr/bin/python3 "$skript" "$(basename "$programm")" || code=$?
if [ "$code" -ne 0 ]; then
    cat "$arbeit/programm.log" >&2
    fehler "zugang_atspi.py endete mit $code"
fi

# The script pressed "Programm  beenden".
for _ in $(seq 100); do
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
code=0
wait "$programm_pid" || code=$?
programm_pid=
[ "$code" -eq 0 ] || fehler "Exit-Code $code"
