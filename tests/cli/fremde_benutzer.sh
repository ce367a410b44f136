#!/usr/bin/env bash
# The one file writer through the real pegelrechner-cli, run by root, against names that other users
# prepared. The test creates two users and a group for that and removes them at the end, also when it
# fails; it needs root and changes the system's user list meanwhile (ctest label "system"):
#   - another user who swaps the name between links to his own file and to a file of root's (a shared
#     course folder) never gets root's file handed over or opened to him;
#   - in a sticky folder that others may write to, a link of another user is not followed, neither
#     as the last name nor as a folder on the way, for the scenario file, a picture and the data file:
#     root's private folder behind it stays as it was, and the program says why;
#   - root's own links and those of the folder's owner are followed there.
# Every run of the program is ended after 30 s at the latest.
#   fremde_benutzer.sh <pegelrechner-cli> <verweiswechsler>
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
    echo "needs root to create users: skipped"
    exit 77
fi
cli=$(realpath "$1")
wechsler=$(realpath "$2")

arbeit=$(mktemp -d)
chmod 755 "$arbeit"
benutzer=
besitzer=
gruppe=
wechsler_pid=
aufraeumen() {
    if [ -n "$wechsler_pid" ]; then kill "$wechsler_pid" 2>/dev/null || true; fi
    if [ -n "$benutzer" ]; then userdel "$benutzer" 2>/dev/null || true; fi
    if [ -n "$besitzer" ]; then userdel "$besitzer" 2>/dev/null || true; fi
    if [ -n "$gruppe" ]; then groupdel "$gruppe" 2>/dev/null || true; fi
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}
cd "$arbeit"
N=GWTR-70-100-120-10-m.DAT

gruppe=pegelfb$$
groupadd "$gruppe"
benutzer=pegelfb$$
useradd -M -N -g "$gruppe" -s /usr/sbin/nologin "$benutzer"
besitzer=pegelob$$
useradd -M -N -g "$gruppe" -s /usr/sbin/nologin "$besitzer"
cp "$wechsler" "$arbeit/wechsler"
chmod 755 "$arbeit/wechsler"
mkdir -m 700 geheim
printf 'nur root\n' >geheim/datei
chmod 600 geheim/datei
timeout 30 "$cli" --getraenk 20:00/30/20g --speichern szenario.pegel.json >/dev/null

# Root's private folder is as it was: one file, its content, owner and mode.
geheim_unberuehrt() { # <case>
    [ "$(ls -A geheim)" = datei ] || fehler "$1: root's private folder now holds: $(ls -A geheim | tr '\n' ' ')"
    [ "$(cat geheim/datei)" = "nur root" ] || fehler "$1: root's private file was changed"
    [ "$(stat -c '%U %a' geheim/datei)" = "root 600" ] || fehler "$1: root's private file is now $(stat -c '%U %a' geheim/datei)"
}

echo "== another user swaps the name between his file and root's"
# $1: the shared folder's mode; $2: how many runs.
wettlauf() {
    local ordner=$arbeit/geteilt-$1
    mkdir "$ordner"
    chgrp "$gruppe" "$ordner"
    chmod "$1" "$ordner"
    runuser -u "$benutzer" -- sh -c "umask 0; echo koeder > '$ordner/koeder'"
    (cd "$ordner" && exec runuser -u "$benutzer" -- "$arbeit/wechsler" "$N" "$ordner/koeder" "$arbeit/geheim/datei") &
    wechsler_pid=$!
    # The race starts once the name is his link; a file the writer created before would end it.
    for _ in $(seq 100); do
        [ -L "$ordner/$N" ] && break
        sleep 0.05
    done
    [ -L "$ordner/$N" ] || fehler "folder $1: the other user's link did not appear"
    for _ in $(seq "$2"); do
        (cd "$ordner" && timeout 30 "$cli" --datei >/dev/null 2>&1) || true
        besitz=$(stat -c '%U %a' geheim/datei)
        [ "$besitz" = "root 600" ] || fehler "folder $1: root's private file became '$besitz'"
        if [ ! -e "$ordner/koeder" ]; then
            runuser -u "$benutzer" -- sh -c "umask 0; echo koeder > '$ordner/koeder'"
        fi
    done
    kill "$wechsler_pid" 2>/dev/null || fehler "folder $1: the other user's swapping stopped early"
    wait "$wechsler_pid" 2>/dev/null || true
    wechsler_pid=
}
wettlauf 2775 200
wettlauf 1775 100
wettlauf 1777 100

echo "== a foreign link as the last name in a sticky folder is not followed"
printf 'nur root\n' >geheim/datei
for modus in 1777 1775; do
    ordner=$arbeit/klebrig-$modus
    mkdir "$ordner"
    chgrp "$gruppe" "$ordner"
    chmod "$modus" "$ordner"
    runuser -u "$benutzer" -- ln -s "$arbeit/geheim/datei" "$ordner/$N"
    runuser -u "$benutzer" -- ln -s "$arbeit/geheim/datei" "$ordner/bild.svg"
    code=0
    meldung=$(cd "$ordner" && timeout 30 "$cli" --datei --plot bild.svg 2>&1 >/dev/null) || code=$?
    [ "$code" = 1 ] || fehler "sticky $modus: the program ended with $code"
    geheim_unberuehrt "sticky $modus"
    case "$meldung" in
    *"Fehler beim Erzeugen der DatenDatei!"*"Das Bild „bild.svg“ konnte nicht geschrieben werden: Dateizugriff verweigert: ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner."*) ;;
    *) fehler "sticky $modus: the messages were: $meldung" ;;
    esac
done

echo "== a foreign link as a folder on the way in a sticky folder is not followed"
# /tmp as a course uses it: the folder belongs to one user, everybody may write into it.
geteilt=$arbeit/kurs
mkdir "$geteilt"
chown "$besitzer:$gruppe" "$geteilt"
chmod 1777 "$geteilt"
runuser -u "$benutzer" -- ln -s "$arbeit/geheim" "$geteilt/sub"
runuser -u "$benutzer" -- ln -s sub "$geteilt/kette"
ln -s kette "$geteilt/eigene-kette"
verweigert="Dateizugriff verweigert: ein Verweis eines anderen Benutzers in einem gemeinsamen Ordner."
# Each case: what the name is, then the program's arguments (run in the shared folder).
faelle=(
    "Das Szenario „sub/datei“|--szenario ../szenario.pegel.json --speichern sub/datei"
    "Das Szenario „sub/neu.pegel.json“|--szenario ../szenario.pegel.json --speichern sub/neu.pegel.json"
    "Das Szenario „$geteilt/sub/datei“|--szenario ../szenario.pegel.json --speichern $geteilt/sub/datei"
    "Das Szenario „kette/datei“|--szenario ../szenario.pegel.json --speichern kette/datei"
    "Das Szenario „eigene-kette/neu.pegel.json“|--szenario ../szenario.pegel.json --speichern eigene-kette/neu.pegel.json"
    "Das Bild „sub/bild.svg“|--plot sub/bild.svg"
    "Das Bild „sub/bild.png“|--plot sub/bild.png"
)
for fall in "${faelle[@]}"; do
    was=${fall%%|*}
    read -r -a argumente <<<"${fall#*|}"
    code=0
    meldung=$(cd "$geteilt" && timeout 30 "$cli" "${argumente[@]}" 2>&1 >/dev/null) || code=$?
    [ "$code" = 1 ] || fehler "${argumente[*]}: the program ended with $code"
    [ "$meldung" = "$was konnte nicht geschrieben werden: $verweigert" ] ||
        fehler "${argumente[*]}: the message was: $meldung"
    geheim_unberuehrt "${argumente[*]}"
done

echo "== root's own links and the folder owner's are followed"
mkdir -m 700 eigenes besitzers
ln -s "$arbeit/eigenes" "$geteilt/meins"
runuser -u "$besitzer" -- ln -s "$arbeit/besitzers" "$geteilt/seins"
printf 'alt\n' >besitzers/vorhanden.pegel.json
for name in meins/neu.pegel.json seins/neu.pegel.json seins/vorhanden.pegel.json; do
    (cd "$geteilt" && timeout 30 "$cli" --szenario ../szenario.pegel.json --speichern "$name" >/dev/null) ||
        fehler "$name: not written"
done
(cd "$geteilt" && timeout 30 "$cli" --plot meins/bild.svg >/dev/null) || fehler "meins/bild.svg: not written"
for datei in eigenes/neu.pegel.json besitzers/neu.pegel.json besitzers/vorhanden.pegel.json; do
    cmp -s "$datei" szenario.pegel.json || fehler "$datei is not the scenario"
done
[ -s eigenes/bild.svg ] || fehler "the picture through root's own link is missing"
[ "$(ls -A "$geteilt" | tr '\n' ' ')" = "eigene-kette kette meins seins sub " ] ||
    fehler "the shared folder now holds: $(ls -A "$geteilt" | tr '\n' ' ')"
geheim_unberuehrt "at the end"
echo "all cases passed"
