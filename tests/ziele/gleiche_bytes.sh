#!/usr/bin/env bash
# Runs pegelrechner-cli as built for x86-64, for ARM64 (under qemu-aarch64) and for WebAssembly (under
# node) on the same seeded input sets and compares what each prints and writes, byte for byte: --json
# with the data file (--datei), --csv, and with each the error output and the exit code.
#
#   gleiche_bytes.sh NATIV AARCH64 WASM_JS [ANZAHL]
set -euo pipefail

nativ=$(realpath "$1")
arm=$(realpath "$2")
wasm=$(realpath "$3")
anzahl=${4:-300}
sysroot_arm=${PEGEL_AARCH64_SYSROOT:-/usr/aarch64-linux-gnu}

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

ziel_namen=(nativ aarch64 wasm)
aufruf() { # target, arguments...
    local ziel=$1
    shift
    case $ziel in
    nativ) timeout 120 "$nativ" "$@" ;;
    aarch64) timeout 120 qemu-aarch64 -L "$sysroot_arm" "$arm" "$@" ;;
    wasm) timeout 120 node "$wasm" "$@" ;;
    esac
}

# One target's run of one set in its own empty working directory: both output forms, the data file
# as the program leaves it.
lauf() { # target, directory, arguments...
    local ziel=$1 ordner=$2
    shift 2
    mkdir -p "$ordner"
    cd "$ordner"
    local rc=0
    aufruf "$ziel" "$@" --json --datei > json.aus 2> json.fehler || rc=$?
    echo "$rc" > json.rc
    rc=0
    aufruf "$ziel" "$@" --csv > csv.aus 2> csv.fehler || rc=$?
    echo "$rc" > csv.rc
}

# The input sets: bash's generator seeded, so every run compares the same sets. The first sets are
# the start values and each task preset; then presets, selections and entry texts drawn at random,
# a third of the texts from values at the edges (zero, negative, beyond 900 minutes, the 32-bit
# limits, hexadecimal, blanks, texts that are no number) and the rest ordinary numbers.
RANDOM=14
aufgaben=("" 1 2a 2b 2c)
geschlechter=("" m w)
magen=("" leer 1/4 1/2 3/4 voll)
rand_trinkdauer=(0 1 900 901 -5 2147483647 -2147483648 '$FF' ' 30' '+45' '12a' '' 0x10 1000000)
rand_menge=(0 400 1 2147483647 -100 ' 50' 'x20' 5000 '$7FFFFFFF' 'abc')
rand_gewicht=(1 0 2147483647 2147483578 -70 '$46' 1000 '7 0' -1 '$FFFFFFFF')
waehle() { # array name: one element at random
    local -n liste=$1
    echo "${liste[RANDOM % ${#liste[@]}]}"
}
satz() { # number: the arguments of input set n, one per line
    local n=$1
    case $n in
    0) return ;;
    1 | 2 | 3 | 4) echo "--aufgabe=${aufgaben[n]}"; return ;;
    esac
    local a g m
    a=$(waehle aufgaben)
    g=$(waehle geschlechter)
    m=$(waehle magen)
    # A selection that the preset locks is refused (exit code 2); one set in eight keeps it.
    if ((RANDOM % 8 != 0)); then
        case $a in
        1 | 2a) g= m= ;;
        2b) m= ;;
        esac
    fi
    [ -n "$a" ] && echo "--aufgabe=$a"
    [ -n "$g" ] && echo "--geschlecht=$g"
    [ -n "$m" ] && echo "--magen=$m"
    if ((RANDOM % 3 == 0)); then echo "--trinkdauer=$(waehle rand_trinkdauer)"; else echo "--trinkdauer=$((1 + RANDOM % 900))"; fi
    if ((RANDOM % 3 == 0)); then echo "--alkoholmenge=$(waehle rand_menge)"; else echo "--alkoholmenge=$((RANDOM % 300))"; fi
    if ((RANDOM % 3 == 0)); then echo "--gewicht=$(waehle rand_gewicht)"; else echo "--gewicht=$((30 + RANDOM % 170))"; fi
}

abweichungen=0
gelungen=0
gescheitert=0
abgelehnt=0
dateien=0
for ((n = 0; n < anzahl; n++)); do
    mapfile -t argumente < <(satz "$n")
    for ziel in "${ziel_namen[@]}"; do
        (lauf "$ziel" "$arbeit/$n/$ziel" "${argumente[@]}") &
    done
    wait
    case $(cat "$arbeit/$n/nativ/json.rc") in
    0) gelungen=$((gelungen + 1)) ;;
    1) gescheitert=$((gescheitert + 1)) ;;
    *) abgelehnt=$((abgelehnt + 1)) ;;
    esac
    if compgen -G "$arbeit/$n/nativ/*.DAT" > /dev/null; then dateien=$((dateien + 1)); fi
    # A successful run that printed nothing would make equal outputs prove nothing.
    if [ "$(cat "$arbeit/$n/nativ/json.rc")" = 0 ] && ! [ -s "$arbeit/$n/nativ/json.aus" ]; then
        echo "Satz $n: das native Programm gibt nichts aus (${argumente[*]})" >&2
        exit 1
    fi
    for ziel in aarch64 wasm; do
        if ! diff -r "$arbeit/$n/nativ" "$arbeit/$n/$ziel" > "$arbeit/diff" 2>&1; then
            abweichungen=$((abweichungen + 1))
            echo "Satz $n, $ziel weicht ab: ${argumente[*]}" >&2
            head -n 20 "$arbeit/diff" >&2
        fi
    done
    rm -rf "${arbeit:?}/$n"
done

# The cross builds have no drawing module: --plot says so and fails.
for ziel in aarch64 wasm; do
    rc=0
    fehler=$(cd "$arbeit" && aufruf "$ziel" --plot bild.png 2>&1 > /dev/null) || rc=$?
    if [ "$rc" != 1 ] || [[ $fehler != "Das Zeichenmodul pegelrechner-plot.so konnte nicht geladen werden:"* ]]; then
        echo "$ziel: --plot ohne Zeichenmodul gibt Code $rc und: $fehler" >&2
        abweichungen=$((abweichungen + 1))
    fi
done

echo "$anzahl Eingabesätze × 3 Ausgaben (--json, --csv, Daten-Datei; dazu Fehlerausgabe und Rückgabewert)" \
    "auf x86-64, ARM64 und WebAssembly verglichen: $gelungen gerechnet, $gescheitert gescheitert," \
    "$abgelehnt abgelehnt, $dateien Daten-Dateien; Abweichungen: $abweichungen"
[ "$abweichungen" = 0 ]
