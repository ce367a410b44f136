#!/usr/bin/env bash
# Draws docs/plot.png, the course of the start values (120 Min., 100 g, 70 kg, männlich, leer),
# with the built command-line program. Argument: the program, default build/pegelrechner-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
programm=${1:-build/pegelrechner-cli}
if [ ! -x "$programm" ]; then
    echo "$programm fehlt; erst bauen (make build) oder den Pfad angeben." >&2
    exit 1
fi
"$programm" --plot docs/plot.png --plotgroesse 800x500 > /dev/null
echo "docs/plot.png geschrieben."
