#!/usr/bin/env bash
# The one file writer, through the real pegelrechner-cli, where other programs and other users act
# on the same names at the same time:
#   - a new file is never seen under its name before it is complete, also on slow storage;
#   - SIGTERM, SIGINT or SIGHUP during a slow write leave no hidden file, and no partial file under
#     the name: the old file or none;
#   - a writer that fails part-way removes nothing but its own hidden file;
#   - two programs creating the same file at once both succeed, the later one's file stays.
# What other users can do to a name is fremde_benutzer.sh's part, which creates users.
# Every run of the program is ended after 30 s at the latest.
#   schreiber_wettlauf.sh <pegelrechner-cli> <langsamer_speicher.so>
set -euo pipefail
cli=$(realpath "$1")
langsam=$(realpath "$2")

arbeit=$(mktemp -d)
chmod 755 "$arbeit"
aufraeumen() {
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}
cd "$arbeit"
N=GWTR-70-100-120-10-m.DAT

# A data file is 5738 bytes: on slow storage it takes two writes of 4096 bytes at most.
timeout 30 "$cli" --datei >/dev/null
mv "$N" referenz
groesse=$(stat -c %s referenz)
langsam_starten() { # <ausgabe-für-stderr> <cli-argumente…>: in the background, as a terminal would start it
    local fehlerdatei=$1
    shift
    env --default-signal=INT,TERM,HUP LD_PRELOAD="$langsam" LANGSAM_US="${langsam_us:-400000}" timeout 30 "$cli" "$@" \
        >/dev/null 2>"$fehlerdatei" &
}
verborgene() { find . -maxdepth 1 -name '.GWTR*' -o -maxdepth 1 -name '.bild*' | wc -l; }
warten_auf_verborgene() {
    for _ in $(seq 100); do
        [ "$(verborgene)" -gt 0 ] && return 0
        sleep 0.05
    done
    fehler "no hidden file appeared while writing"
}

echo "== a new file appears only complete"
rm -f "$N"
langsam_starten a.err --datei
p=$!
gesehen=()
while kill -0 "$p" 2>/dev/null; do
    if [ -e "$N" ]; then gesehen+=("$(stat -c %s "$N")"); fi
done
wait "$p" || fehler "slow write failed: $(cat a.err)"
for g in "${gesehen[@]}"; do [ "$g" = "$groesse" ] || fehler "a reader saw the new file with $g of $groesse bytes"; done
cmp -s "$N" referenz || fehler "the new file differs from the reference"
[ "$(verborgene)" = 0 ] || fehler "a hidden file stayed behind"

echo "== terminating signals during a slow write"
# env --default-signal undoes the shell's ignoring of SIGINT for background jobs.
for signal in TERM INT HUP; do
    for alt in ohne mit; do
        rm -f "$N"
        if [ $alt = mit ]; then printf 'ALT\n' >"$N"; fi
        env --default-signal=INT,TERM,HUP LD_PRELOAD="$langsam" LANGSAM_US=400000 "$cli" --datei >/dev/null 2>&1 &
        p=$!
        warten_auf_verborgene
        kill -s "$signal" "$p"
        code=0
        wait "$p" || code=$?
        [ "$code" -ge 128 ] || fehler "SIG$signal: the program ended with $code instead of by the signal"
        [ "$(verborgene)" = 0 ] || fehler "SIG$signal ($alt old file): a hidden file stayed behind: $(ls -A)"
        if [ $alt = mit ]; then
            [ "$(cat "$N")" = ALT ] || fehler "SIG$signal: the old file was changed"
        else
            [ ! -e "$N" ] || fehler "SIG$signal: a partial file of $(stat -c %s "$N") bytes under the name"
        fi
    done
done

echo "== a writer that fails part-way leaves the other writer's file"
rm -f "$N"
(
    ulimit -f 4
    exec env LD_PRELOAD="$langsam" LANGSAM_US=600000 timeout 30 "$cli" --datei >/dev/null 2>a.err
) &
a=$!
warten_auf_verborgene
timeout 30 "$cli" --datei >/dev/null || fehler "the second writer failed"
code=0
wait "$a" || code=$?
[ "$code" = 1 ] || fehler "the writer beyond its size limit ended with $code"
[ "$(cat a.err)" = "E/A-Fehler 27." ] || fehler "the writer beyond its size limit said: $(cat a.err)"
cmp -s "$N" referenz || fehler "the complete file of the second writer is gone or changed"
[ "$(verborgene)" = 0 ] || fehler "a hidden file stayed behind"

echo "== two programs create the same file at once"
for ziel in "$N" bild.svg; do
    rm -f "$ziel"
    # An image of about 170 kB takes some 40 slow writes.
    if [ "$ziel" = "$N" ]; then argumente=(--datei) langsam_us=400000; else argumente=(--plot bild.svg) langsam_us=50000; fi
    langsam_starten a.err "${argumente[@]}"
    a=$!
    warten_auf_verborgene
    timeout 30 "$cli" "${argumente[@]}" >/dev/null || fehler "$ziel: the quicker writer failed"
    wait "$a" || fehler "$ziel: the slower writer failed: $(cat a.err)"
    [ ! -s a.err ] || fehler "$ziel: the slower writer said: $(cat a.err)"
    if [ "$ziel" = "$N" ]; then cmp -s "$N" referenz || fehler "the data file is not complete"; fi
    [ "$(verborgene)" = 0 ] || fehler "a hidden file stayed behind"
done

echo "all cases passed"
