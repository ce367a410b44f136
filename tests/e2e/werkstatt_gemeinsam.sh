# Sourced by the workshop's end-to-end scripts after EigeneSitzung: a working place on a virtual screen
# with the accessibility switched on, and starten (the program with its workshop open from the table's
# context menu), dialog_name and sichtbar. The scripts set programm before.

Arbeitsplatz
fehler() {
    echo "FEHLER: $*" >&2
    [ -f "$arbeit/programm.log" ] && cat "$arbeit/programm.log" >&2
    exit 1
}

XvfbStarten "$arbeit" || fehler "Xvfb startet nicht"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_SCALE_FACTOR
timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null \
    || fehler "der Zugänglichkeitsbus antwortet nicht"
mkdir "$arbeit/programm"
sichtbar() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Starts the program, waits for its window and opens the workshop from the table's context menu;
# sets fenster and werkstatt.
starten() {
    (cd "$arbeit/programm" && exec "$programm") >"$arbeit/programm.log" 2>&1 &
    programm_pid=$!
    fenster=$(timeout 30 xdotool search --sync --onlyvisible --name '^Der Pegelrechner$' | head -n1) \
        || fehler "das Fenster erscheint nicht"
    xdotool windowfocus --sync "$fenster"
    # On a busy machine the menu may not be open yet when W is pressed: again until it is there.
    for _ in 1 2 3 4 5; do
        KlickAuf "$fenster" StringGrid1 3
        sleep 0.5
        xdotool key w
        warte 50 sichtbar '^Der Pegelrechner – Werkstatt$' && break
        xdotool key Escape
    done
    werkstatt=$(xdotool search --onlyvisible --name '^Der Pegelrechner – Werkstatt$' | head -n1) \
        || fehler "die Werkstatt erscheint nicht"
    xdotool windowfocus --sync "$werkstatt"
}

# Types a file name into the open dialog `$1` and confirms it.
dialog_name() {
    warte 200 sichtbar "^$1\$" || fehler "der Dialog „$1“ erscheint nicht"
    local dialog
    dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -n1)
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
    xdotool key Return
    warte 100 bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" \
        || fehler "der Dialog „$1“ schließt sich nicht"
}

