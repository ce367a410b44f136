#!/usr/bin/env bash
# The bash completion of pegelrechner-cli as installed, run as bash runs it after a Tab: it offers
# exactly the options of --hilfe (each only once), and after --aufgabe, --geschlecht and --magen
# exactly the values that --hilfe names, each of which the program accepts; likewise after --probenart.
#   vervollstaendigung.sh <package> <pegelrechner-cli>
set -uo pipefail
cli=$(realpath "$2")
# shellcheck source=tests/paket/gemeinsam.sh
source "$(dirname "$0")/gemeinsam.sh" "$1"

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || fehler "bash-completion fehlt"
# shellcheck source=/dev/null
source "$wurzel/usr/share/bash-completion/completions/pegelrechner-cli" || fehler "keine Vervollständigung"
complete -p pegelrechner-cli >/dev/null || fehler "pegelrechner-cli hat keine Vervollständigung"

# The words as bash splits the line (a "=" is a word of its own), the cursor in the last one.
# Prints the offered words, sorted, one a line.
angebot() {
    COMP_WORDS=(pegelrechner-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=pegelrechner-cli
    local wort vorher=
    for wort in "$@"; do
        if [ "$wort" = = ] || [ "$vorher" = = ]; then COMP_LINE+=$wort; else COMP_LINE+=" $wort"; fi
        vorher=$wort
    done
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _pegelrechner_cli pegelrechner-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
gleich() { # <what> <expected> <offered>
    [ "$2" = "$3" ] || fehler "$1: erwartet ${2//$'\n'/ }, angeboten ${3//$'\n'/ }"
}

hilfe=$("$cli" --hilfe) || fehler "--hilfe scheitert"
optionen=$(grep -E '^  --' <<<"$hilfe" | grep -oE -- '--[a-z-]+' | sort -u)
gleich "Optionen" "$optionen" "$(angebot '')"
gleich "Optionen ab --" "$optionen" "$(angebot --)"
gleich "nach --json" "$(grep -vxE -- '--json|--csv|--csv-dezimalkomma|--gewicht' <<<"$optionen")" "$(angebot --json --gewicht 80 '')"
gleich "nach --help" "$(grep -vxE -- '--help|--hilfe' <<<"$optionen")" "$(angebot --help '')"

for option in --aufgabe --geschlecht --magen; do
    werte=$(grep -E "^  $option " <<<"$hilfe" | awk '{ print $2 }' | tr '|' '\n' | sort)
    [ "$(wc -l <<<"$werte")" -ge 2 ] || fehler "$option: keine Werte in --hilfe"
    gleich "$option" "$werte" "$(angebot $option '')"
    gleich "$option=" "$werte" "$(angebot $option = '')"
    for wert in $werte; do
        "$cli" "$option" "$wert" >/dev/null || fehler "$option $wert wird abgelehnt"
    done
done
# The kinds of sample of the back-calculation, each accepted with a sample, an offence and an end of drinking.
werte=$(grep -E "^  --probenart " <<<"$hilfe" | awk '{ print $2 }' | tr '|' '\n' | sort)
[ "$(wc -l <<<"$werte")" -ge 2 ] || fehler "--probenart: keine Werte in --hilfe"
gleich "--probenart" "$werte" "$(angebot --rueckrechnung 02:00/0,5 --probenart '')"
for wert in $werte; do
    "$cli" --rueckrechnung 02:00/0,5 --tat 01:00 --trinkende 00:00 --probenart "$wert" >/dev/null ||
        fehler "--probenart $wert wird abgelehnt"
done
# Every choice that --hilfe names with its values (--name a|b|c) is offered with exactly those values.
while read -r option werte; do
    gleich "$option (Wahl)" "$(tr '|' '\n' <<<"$werte" | sort)" "$(angebot "$option" '')"
done < <(grep -oE -- '^  --[a-z-]+ [^ ]*[|][^ ]*' <<<"$hilfe")
gleich "--magen 1/" "$(printf '1/2\n1/4')" "$(angebot --magen 1/)"
gleich "--magen=v" voll "$(angebot --magen = v)"
gleich "--gewicht" "" "$(angebot --gewicht '')"
echo "OK: $(wc -l <<<"$optionen") Optionen und die Werte von --aufgabe, --geschlecht, --magen, --probenart"
