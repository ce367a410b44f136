#!/usr/bin/env bash
# The package's name, control fields and file list: both programs, the drawing module, the chart
# window's module, menu entry, icon, AppStream data, both manual pages, bash completion, copyright
# and changelog, and nothing else.
#   inhalt.sh <package>
set -euo pipefail
deb=$(realpath "$1")
fehler() { echo "FEHLER: $*" >&2; exit 1; }

feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = pegelrechner ] || fehler "Package: $(feld Package)"
[ "$(basename "$deb")" = "pegelrechner_$(feld Version)_$(dpkg --print-architecture).deb" ] \
    || fehler "Dateiname $(basename "$deb") passt nicht zu Version $(feld Version)"
for name in Maintainer Section Description; do
    [ -n "$(feld $name)" ] || fehler "$name fehlt"
done

# The changelog's latest entry is this version: a new version needs a new entry.
eintrag=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/pegelrechner/changelog.Debian.gz | gzip -dc | head -n1)
[[ $eintrag == "pegelrechner ($(feld Version)) "* ]] || fehler "changelog.Debian beginnt mit: $eintrag"

# Runtime dependencies from dpkg-shlibdeps, plus what the window loads by name.
abhaengig=$(feld Depends)
for paket in libc6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-crosextra-carlito fonts-wine fonts-dejavu-core; do
    grep -Eq "(^|, )$paket( |,|$)" <<<"$abhaengig" || fehler "Depends ohne $paket: $abhaengig"
done
# The chart's SVG is written without Qt: Qt's SVG library is needed only to build the window symbol.
! grep -Eq "(^|, )libqt6svg6( |,|$)" <<<"$abhaengig" || fehler "Depends mit libqt6svg6: $abhaengig"

erwartet=(
    '\./usr/bin/pegelrechner'
    '\./usr/bin/pegelrechner-cli'
    '\./usr/lib/([a-z0-9_-]+/)?pegelrechner/pegelrechner-plot\.so'
    '\./usr/lib/([a-z0-9_-]+/)?pegelrechner/pegelrechner-verlauf\.so'
    '\./usr/lib/([a-z0-9_-]+/)?pegelrechner/pegelrechner-werkstatt\.so'
    '\./usr/share/applications/pegelrechner\.desktop'
    '\./usr/share/icons/hicolor/scalable/apps/pegelrechner\.svg'
    '\./usr/share/metainfo/[A-Za-z0-9.]+\.metainfo\.xml'
    '\./usr/share/man/man1/pegelrechner\.1\.gz'
    '\./usr/share/man/man1/pegelrechner-cli\.1\.gz'
    '\./usr/share/bash-completion/completions/pegelrechner-cli'
    '\./usr/share/doc/pegelrechner/copyright'
    '\./usr/share/doc/pegelrechner/changelog\.Debian\.gz'
)
mapfile -t dateien < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
for muster in "${erwartet[@]}"; do
    treffer=0
    for datei in "${dateien[@]}"; do
        [[ $datei =~ ^$muster$ ]] && treffer=$((treffer + 1))
    done
    [ $treffer -eq 1 ] || fehler "$muster: $treffer Dateien im Paket"
done
[ ${#dateien[@]} -eq ${#erwartet[@]} ] || fehler "weitere Dateien im Paket: ${dateien[*]}"
# Everything belongs to root; programs are executable, nothing else is.
dpkg-deb -c "$deb" | awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' || fehler "Eigentümer nicht root"
while read -r rechte _ _ _ _ pfad; do
    case $pfad in
        */) [ "$rechte" = drwxr-xr-x ] || fehler "$pfad: $rechte" ;;
        ./usr/bin/*) [ "$rechte" = -rwxr-xr-x ] || fehler "$pfad: $rechte" ;;
        *) [ "$rechte" = -rw-r--r-- ] || fehler "$pfad: $rechte" ;;
    esac
done < <(dpkg-deb -c "$deb")
echo "OK: ${#dateien[@]} Dateien, Depends: $abhaengig"
