#!/usr/bin/env bash
# Builds the Debian package as "make deb" does, into a folder of its own, and links it under a
# fixed name for the other package tests.
#   bauen.sh <cpack> <CPackConfig.cmake> <folder>
set -euo pipefail
cpack=$1
konfiguration=$2
ordner=$3

rm -rf "$ordner"
mkdir -p "$ordner"
"$cpack" --config "$konfiguration" -G DEB -B "$ordner"
pakete=("$ordner"/pegelrechner_*_*.deb)
if [ ${#pakete[@]} -ne 1 ] || [ ! -f "${pakete[0]}" ]; then
    echo "FEHLER: kein eindeutiges Paket: ${pakete[*]}" >&2
    exit 1
fi
ln -sf "$(basename "${pakete[0]}")" "$ordner/pegelrechner.deb"
echo "OK: ${pakete[0]}"
