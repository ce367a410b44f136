#!/usr/bin/env bash
# The menu entry and the AppStream data as installed: desktop-file-validate without error or
# warning, appstreamcli validate without error or warning; the AppStream data names the menu entry,
# the menu entry names the icon, and both are in the package.
#   metadaten.sh <package>
set -euo pipefail
# shellcheck source=tests/paket/gemeinsam.sh
source "$(dirname "$0")/gemeinsam.sh" "$1"

anteil=$wurzel/usr/share
eintrag=$anteil/applications/pegelrechner.desktop

desktop-file-validate "$eintrag" | tee "$arbeit/desktop.log"
! grep -Eq '(error|warning):' "$arbeit/desktop.log" || fehler "desktop-file-validate meldet Fehler oder Warnungen"
symbol=$(sed -n 's/^Icon=//p' "$eintrag")
[ -f "$anteil/icons/hicolor/scalable/apps/$symbol.svg" ] || fehler "kein Symbol $symbol im Paket"

metainfo=("$anteil"/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] || fehler "nicht genau eine AppStream-Datei: ${metainfo[*]}"
# Fails on errors and warnings; --no-net, since no address outside this machine can be reached.
appstreamcli validate --no-net --explain "${metainfo[0]}"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fehler "Dateiname passt nicht zu <id>$id</id>"
start=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[ -f "$anteil/applications/$start" ] || fehler "der Menüeintrag $start fehlt im Paket"
echo "OK: $(basename "$eintrag"), $(basename "${metainfo[0]}")"
