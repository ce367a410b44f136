#!/usr/bin/env bash
# Draws docs/plot.png, the course of the start values (120 Min., 100 g, 70 kg, männlich, leer), and
# docs/abend.png, an evening of the workshop with its band and two measured values, with the built
# command-line program. Argument: the program, default build/pegelrechner-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
programm=${1:-build/pegelrechner-cli}
if [ ! -x "$programm" ]; then
    echo "$programm fehlt; erst bauen (make build) oder den Pfad angeben." >&2
    exit 1
fi
"$programm" --plot docs/plot.png --plotgroesse 800x500 > /dev/null
messwerte=$(mktemp)
trap 'rm -f "$messwerte"' EXIT
printf '22:30;0,45\n00:15 (+1);0,38\n' > "$messwerte"
"$programm" --gewicht 72,5 --getraenk 20:00/30/bier05 --getraenk 20:45/45/wein02 --getraenk 21:45/30/bier05 \
    --getraenk 23:30/2/schnaps2cl --messwerte "$messwerte" --streuung --plot docs/abend.png --plotgroesse 800x500 \
    > /dev/null
echo "docs/plot.png und docs/abend.png geschrieben."
