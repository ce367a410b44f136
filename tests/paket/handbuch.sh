#!/usr/bin/env bash
# Both manual pages as installed: man renders them without a single warning from groff (the same
# call lintian makes), their NAME lines give whatis entries, and the page of pegelrechner-cli
# describes every option of its help text and every number of its JSON output.
#   handbuch.sh <package> <pegelrechner-cli>
set -euo pipefail
cli=$(realpath "$2")
# shellcheck source=tests/paket/gemeinsam.sh
source "$(dirname "$0")/gemeinsam.sh" "$1"

seiten=$wurzel/usr/share/man/man1
for name in pegelrechner pegelrechner-cli; do
    seite=$seiten/$name.1.gz
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$seite" \
        >/dev/null 2>"$arbeit/$name.warnungen"
    [ ! -s "$arbeit/$name.warnungen" ] || { cat "$arbeit/$name.warnungen" >&2; fehler "$name(1): Warnungen"; }
    lexgrog "$seite" | grep -q "\"$name - " || fehler "$name(1): kein whatis-Eintrag"
    LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$seite" >"$arbeit/$name.txt"
    grep -q '^SIEHE AUCH' "$arbeit/$name.txt" || fehler "$name(1) wird nicht dargestellt"
done

text=$arbeit/pegelrechner-cli.txt
mapfile -t optionen < <("$cli" --hilfe | grep -E '^  --' | grep -oE -- '--[a-z-]+' | sort -u)
[ ${#optionen[@]} -ge 12 ] || fehler "zu wenige Optionen in --hilfe: ${optionen[*]}"
for option in "${optionen[@]}"; do
    grep -q -- "$option" "$text" || fehler "pegelrechner-cli(1) nennt $option nicht"
done
mapfile -t glieder < <("$cli" --json | sed -n '/^  "werte": {/,/^  }/p' | grep -oE '^    "[A-Za-z0-9]+"' | tr -d ' "')
[ ${#glieder[@]} -ge 9 ] || fehler "zu wenige Zahlen in \"werte\": ${glieder[*]}"
for glied in werte "${glieder[@]}"; do
    grep -qw -- "$glied" "$text" || fehler "pegelrechner-cli(1) nennt $glied nicht"
done
for code in 0 1 2; do
    sed -n '/^EXIT-STATUS/,/^DATEIEN/p' "$text" | grep -qE "^ +$code +" || fehler "Rückgabewert $code fehlt"
done
echo "OK: ${#optionen[@]} Optionen, ${#glieder[@]} Zahlen, keine Warnung von groff"
