# shellcheck shell=bash
# Sourced by the package checks that look into the package without installing it: a scratch
# folder, removed at the end, with the package unpacked below "$wurzel".
#   source gemeinsam.sh <package>
fehler() { echo "FEHLER: $*" >&2; exit 1; }
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
wurzel=$arbeit/wurzel
dpkg-deb -x "$(realpath "$1")" "$wurzel" || fehler "$1 lässt sich nicht auspacken"
