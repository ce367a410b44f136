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
