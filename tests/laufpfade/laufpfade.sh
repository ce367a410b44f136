#!/usr/bin/env bash
# No program or module built here may search the current folder or a folder relative to it for
# libraries: every run path entry (RUNPATH or RPATH) must be absolute or start with $ORIGIN. An
# empty entry, as CMake writes when it pads a run path for the install, counts as the current folder.
#   laufpfade.sh <build folder>
set -euo pipefail
bau=$(realpath "$1")
geprueft=0
falsch=0
while IFS= read -r -d '' datei; do
    [ "$(head -c 4 "$datei" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    geprueft=$((geprueft + 1))
    pfade=$(readelf -d "$datei" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
    while IFS= read -r pfad; do
        [ -n "$pfad" ] || continue
        # Each entry between the colons, including empty ones at either end.
        IFS=: read -r -a eintraege <<<"$pfad:"
        for eintrag in "${eintraege[@]}" ; do
            case "$eintrag" in
                /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
                *) echo "FEHLER: ${datei#"$bau"/}: Laufpfad [$pfad] enthält „$eintrag“" >&2; falsch=1; break ;;
            esac
        done
    done <<<"$pfade"
done < <(find "$bau" -path "$bau/CMakeFiles" -prune -o -type f \( -perm -u+x -o -name '*.so*' \) -print0)
[ "$geprueft" -gt 0 ] || { echo "FEHLER: keine Programme in $bau" >&2; exit 1; }
[ "$falsch" -eq 0 ] || exit 1
echo "OK: $geprueft Programme und Module ohne Laufpfad ins Arbeitsverzeichnis"
