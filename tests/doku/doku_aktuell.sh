#!/usr/bin/env bash
# Computes docs/modell.md afresh into a temporary copy and fails when the committed one differs.
# Arguments: the pegelrechner-cli to use, the source tree.
set -euo pipefail
programm=$1
quelle=$2
neu=$(mktemp -d)
trap 'rm -rf "$neu"' EXIT
cp "$quelle/docs/modell.md" "$neu/modell.md"
timeout 150 "$quelle/scripts/modellvergleich.py" --programm "$programm" \
    --dokument "$neu/modell.md" --bild "$neu/modell-messung.png"
if ! diff -u "$quelle/docs/modell.md" "$neu/modell.md"; then
    echo "docs/modell.md passt nicht mehr zu dem, was $programm rechnet: make doku und die Änderung prüfen." >&2
    exit 1
fi
test -s "$neu/modell-messung.png"
