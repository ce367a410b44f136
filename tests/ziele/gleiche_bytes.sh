#!/usr/bin/env bash
# Runs pegelrechner-cli as built for x86-64, for ARM64 (under qemu-aarch64) and for WebAssembly (under
# node) on the same seeded input sets and compares what each prints and writes, byte for byte: --json
# with the data file (--datei), --csv, and with each the error output and the exit code. Then the same
# for a table of workshop scenarios: --json with the saved scenario file (--speichern), --csv, and the
# saved file read back (--szenario). Then spread bands of scenarios in all three output forms and as the
# evening's chart in SVG.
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

# The input sets, the same on every run: the first are the start values and each task preset; then
# presets, selections and entry texts drawn by a seeded generator, a third of the texts from values at
# the edges (zero, negative, beyond 900 minutes, the 32-bit limits, hexadecimal, blanks, texts that are
# no number) and the rest ordinary numbers. Everything runs in this shell: bash reseeds $RANDOM in
# subshells, so the generator is a 64-bit linear congruential one of its own.
zustand=14
zufall() { # the next number from 0 to 2^31 - 1 in `zahl`
    zustand=$((zustand * 6364136223846793005 + 1442695040888963407))
    zahl=$(((zustand >> 33) & 0x7FFFFFFF))
}
waehle() { # one element of the named array at random in `wahl`
    local -n liste=$1
    zufall
    wahl=${liste[zahl % ${#liste[@]}]}
}
aufgaben=("" 1 2a 2b 2c)
geschlechter=("" m w)
magen=("" leer 1/4 1/2 3/4 voll)
rand_trinkdauer=(0 1 900 901 -5 2147483647 -2147483648 '$FF' ' 30' '+45' '12a' '' 0x10 1000000)
rand_menge=(0 400 1 2147483647 -100 ' 50' 'x20' 5000 '$7FFFFFFF' 'abc')
rand_gewicht=(1 0 2147483647 2147483578 -70 '$46' 1000 '7 0' -1 '$FFFFFFFF')
feld() { # option, array of edge values, smallest ordinary value, count of ordinary values
    zufall
    if ((zahl % 3 == 0)); then
        waehle "$2"
        argumente+=("$1=$wahl")
    else
        zufall
        argumente+=("$1=$(($3 + zahl % $4))")
    fi
}
satz() { # the arguments of input set n in `argumente`
    local n=$1 a g m
    argumente=()
    case $n in
    0) return ;;
    1 | 2 | 3 | 4) argumente=("--aufgabe=${aufgaben[n]}"); return ;;
    esac
    waehle aufgaben; a=$wahl
    waehle geschlechter; g=$wahl
    waehle magen; m=$wahl
    # A selection that the preset locks is refused (exit code 2); one set in eight keeps it.
    zufall
    if ((zahl % 8 != 0)); then
        case $a in
        1 | 2a) g= m= ;;
        2b) m= ;;
        esac
    fi
    [ -n "$a" ] && argumente+=("--aufgabe=$a")
    [ -n "$g" ] && argumente+=("--geschlecht=$g")
    [ -n "$m" ] && argumente+=("--magen=$m")
    feld --trinkdauer rand_trinkdauer 1 900
    feld --alkoholmenge rand_menge 0 300
    feld --gewicht rand_gewicht 30 170
}

abweichungen=0
gelungen=0
gescheitert=0
abgelehnt=0
dateien=0
for ((n = 0; n < anzahl; n++)); do
    satz "$n"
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

# Workshop scenarios: drinks of every kind of amount, after midnight, decimal weights and constants,
# each preset, the 48-hour end, and values that are refused.
szenarien=(
    "--getraenk=20:00/120/100g"
    "--getraenk=19:30/20/bier05 --getraenk=20:00/45/wein02 --getraenk=00:10+1/2/schnaps2cl --geschlecht=w --gewicht=61,5"
    "--aufgabe=1 --halbwertszeit=20 --abbau=8,5 --michaeliskonstante=0.05 --faktor=0,7 --defizit=12,5 --gewicht=80 --getraenk=18:00/30/330ml/4,8%"
    "--aufgabe=2a --gewicht=93.7 --getraenk=21:00/10/40g --getraenk=21:05/10/40g --getraenk=21:10/10/40g"
    "--aufgabe=2b --geschlecht=w --resorbtionsrate=2,5 --getraenk=12:00/60/weizen05 --getraenk=13:00/60/radler05"
    "--abbauregel=fest --abbau=6,25 --bezugsgewicht=80 --getraenk=17:00/1/likoer2cl --getraenk=17:30/15/sekt01 --getraenk=23:59/90/bier033"
    "--getraenk=18:00/600/1000g --gewicht=55,5"
    "--getraenk=20:00/5/0g"
    "--getraenk=25:00/30/20g --gewicht=7a --defizit=-5"
)
szenario_lauf() { # target, directory, arguments...
    local ziel=$1 ordner=$2
    shift 2
    mkdir -p "$ordner"
    cd "$ordner"
    local rc=0
    aufruf "$ziel" "$@" --json --speichern=s.pegel.json > json.aus 2> json.fehler || rc=$?
    echo "$rc" > json.rc
    rc=0
    aufruf "$ziel" "$@" --csv > csv.aus 2> csv.fehler || rc=$?
    echo "$rc" > csv.rc
    rc=0
    aufruf "$ziel" --szenario=s.pegel.json --json > wieder.aus 2> wieder.fehler || rc=$?
    echo "$rc" > wieder.rc
}
szenario_abweichungen=0
for ((n = 0; n < ${#szenarien[@]}; n++)); do
    read -r -a argumente <<< "${szenarien[n]}"
    for ziel in "${ziel_namen[@]}"; do
        (szenario_lauf "$ziel" "$arbeit/s$n/$ziel" "${argumente[@]}") &
    done
    wait
    if [ "$(cat "$arbeit/s$n/nativ/json.rc")" = 0 ] && ! [ -s "$arbeit/s$n/nativ/s.pegel.json" ]; then
        echo "Szenario $n: das native Programm schreibt keine Szenario-Datei (${argumente[*]})" >&2
        exit 1
    fi
    for ziel in aarch64 wasm; do
        if ! diff -r "$arbeit/s$n/nativ" "$arbeit/s$n/$ziel" > "$arbeit/diff" 2>&1; then
            szenario_abweichungen=$((szenario_abweichungen + 1))
            echo "Szenario $n, $ziel weicht ab: ${argumente[*]}" >&2
            head -n 20 "$arbeit/diff" >&2
        fi
    done
done
abweichungen=$((abweichungen + szenario_abweichungen))
echo "${#szenarien[@]} Szenarien der Werkstatt × 3 Ausgaben (--json mit gespeicherter Datei, --csv, die Datei" \
    "wieder gelesen) verglichen; Abweichungen: $szenario_abweichungen"

# The spread band: the same seed gives the same draws, lanes and percentiles on every target, also with
# some runs that never become sober, every constant freed, one run, and values far outside the usual.
baender=(
    "--getraenk=20:00/120/100g --streuung"
    "--getraenk=19:30/20/bier05 --getraenk=20:00/45/wein02 --geschlecht=w --gewicht=61,5 --streuung=500 --saat=987654321"
    "--aufgabe=1 --getraenk=18:00/600/600g --streuung 300 --saat=7 --streuung-r=15 --streuung-abbau=40 --streuung-magen=1 --streuung-km=0,6"
    "--getraenk=20:00/30/60g --streuung=1 --saat=0 --streuung-abbau=0"
    "--getraenk=20:00/30/60g --faktor=0,000001 --abbau=0 --streuung=50"
)
band_lauf() { # target, directory, arguments...
    local ziel=$1 ordner=$2
    shift 2
    mkdir -p "$ordner"
    cd "$ordner"
    local form rc
    for form in json csv text; do
        rc=0
        if [ "$form" = text ]; then
            # The evening's chart with its band, as SVG: written without Qt, so every target draws it.
            aufruf "$ziel" "$@" --plot=band.svg > "$form.aus" 2> "$form.fehler" || rc=$?
        else
            aufruf "$ziel" "$@" "--$form" > "$form.aus" 2> "$form.fehler" || rc=$?
        fi
        echo "$rc" > "$form.rc"
    done
}
band_abweichungen=0
for ((n = 0; n < ${#baender[@]}; n++)); do
    read -r -a argumente <<< "${baender[n]}"
    for ziel in "${ziel_namen[@]}"; do
        (band_lauf "$ziel" "$arbeit/b$n/$ziel" "${argumente[@]}") &
    done
    wait
    if [ "$(cat "$arbeit/b$n/nativ/json.rc")" = 0 ] && ! grep -q '"band"' "$arbeit/b$n/nativ/json.aus"; then
        echo "Band $n: das native Programm gibt kein Band aus (${argumente[*]})" >&2
        exit 1
    fi
    if [ "$(cat "$arbeit/b$n/nativ/text.rc")" = 0 ] && ! grep -q '<polygon ' "$arbeit/b$n/nativ/band.svg"; then
        echo "Band $n: das native Programm zeichnet kein Band (${argumente[*]})" >&2
        exit 1
    fi
    for ziel in aarch64 wasm; do
        if ! diff -r "$arbeit/b$n/nativ" "$arbeit/b$n/$ziel" > "$arbeit/diff" 2>&1; then
            band_abweichungen=$((band_abweichungen + 1))
            echo "Band $n, $ziel weicht ab: ${argumente[*]}" >&2
            head -n 20 "$arbeit/diff" >&2
        fi
    done
done
abweichungen=$((abweichungen + band_abweichungen))
echo "${#baender[@]} Streuungsbänder × 4 Ausgaben (--json, --csv, Text, Bild als SVG) verglichen; Abweichungen:" \
    "$band_abweichungen"

# Fits of model constants to measured values: each target's Levenberg-Marquardt must find the same bits.
# The files: a man's evening in ‰ with a header and decimal commas; a woman's in serum and breath values,
# tab-separated with seconds; two points; rows that are refused.
printf 'Uhrzeit;Promille\n20:30;0,35\n21:00;0,62\n21:30;0,88\n22:00;1,12\n22:30;1,18\n23:00;1,05\n23:30;0,93\n00:00 (+1);0,80\n00:30 (+1);0,66\n01:00 (+1);0,52\n01:30 (+1);0,40\n02:00 (+1);0,27\n' > "$arbeit/mann.csv"
printf '19:45:00\t0,31\tg/L\n20:15:00\t0,14\tmg/L\n20:45:00\t0,62\tg/L\n21:15:00\t0,27\tmg/L\n21:45:00\t0,55\tserum\n22:15:00\t0,19\tatem\n22:45:00\t0,30\tg/L\n23:15:00\t0,06\tmg/L\n' > "$arbeit/frau.csv"
printf '21:00,0.5\n22:00,0.9\n' > "$arbeit/zwei.csv"
printf '21:00;0,5\n21:60;0,7\n22:00;0,9;urin\n' > "$arbeit/schlecht.csv"
anpassungen=(
    "--getraenk=20:00/120/100g --messwerte=$arbeit/mann.csv --anpassen=ka,vmax,r"
    "--getraenk=20:00/120/100g --messwerte=$arbeit/mann.csv --anpassen=ka,abbau=6:14"
    "--getraenk=20:00/120/100g --messwerte=$arbeit/mann.csv --anpassen=vmax,km"
    "--getraenk=20:00/120/100g --messwerte=$arbeit/mann.csv --anpassen=ka,d --aufgabe=2c"
    "--geschlecht=w --gewicht=61,5 --getraenk=19:30/20/bier05 --getraenk=20:00/45/wein02 --messwerte=$arbeit/frau.csv --anpassen=ka,r"
    "--getraenk=20:00/120/100g --messwerte=$arbeit/zwei.csv --anpassen=ka,vmax,r"
    "--getraenk=20:00/120/100g --messwerte=$arbeit/schlecht.csv --anpassen=ka"
)
anpassung_lauf() { # target, directory, arguments...
    local ziel=$1 ordner=$2
    shift 2
    mkdir -p "$ordner"
    cd "$ordner"
    local rc=0
    aufruf "$ziel" "$@" --json --speichern=s.pegel.json > json.aus 2> json.fehler || rc=$?
    echo "$rc" > json.rc
    rc=0
    aufruf "$ziel" "$@" > text.aus 2> text.fehler || rc=$?
    echo "$rc" > text.rc
}
anpassung_abweichungen=0
for ((n = 0; n < ${#anpassungen[@]}; n++)); do
    read -r -a argumente <<< "${anpassungen[n]}"
    for ziel in "${ziel_namen[@]}"; do
        (anpassung_lauf "$ziel" "$arbeit/a$n/$ziel" "${argumente[@]}") &
    done
    wait
    # A refused file prints only its messages; either way the program must say something.
    if ! [ -s "$arbeit/a$n/nativ/json.aus" ] && ! [ -s "$arbeit/a$n/nativ/json.fehler" ]; then
        echo "Anpassung $n: das native Programm gibt nichts aus (${argumente[*]})" >&2
        exit 1
    fi
    for ziel in aarch64 wasm; do
        if ! diff -r "$arbeit/a$n/nativ" "$arbeit/a$n/$ziel" > "$arbeit/diff" 2>&1; then
            anpassung_abweichungen=$((anpassung_abweichungen + 1))
            echo "Anpassung $n, $ziel weicht ab: ${argumente[*]}" >&2
            head -n 20 "$arbeit/diff" >&2
        fi
    done
done
abweichungen=$((abweichungen + anpassung_abweichungen))
echo "${#anpassungen[@]} Anpassungen an Messwerte × 2 Ausgaben (--json mit gespeicherter Datei, Text) verglichen;" \
    "Abweichungen: $anpassung_abweichungen"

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
