#!/usr/bin/env bash
# Starts the window, or says in one line why it cannot be shown here.
programm=${1:-build/pegelrechner}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY gesetzt); ohne Bildschirm starten mit: xvfb-run -a $programm" >&2
    exit 1
fi
exec "$programm"
