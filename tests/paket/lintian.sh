#!/usr/bin/env bash
# lintian: no error, and no warning but the two that are known and harmless:
# - initial-upload-closes-no-bugs: the package is not uploaded to Debian, so there is no bug
#   asking for it to close.
# - maintscript-calls-ldconfig: CPack adds an ldconfig call for every shared object in a folder
#   below /usr/lib. The drawing module there is loaded by its path, never through the linker cache,
#   so the call does nothing for it and costs only its run time.
#   lintian.sh <package>
set -euo pipefail
deb=$(realpath "$1")
bekannt=initial-upload-closes-no-bugs,maintscript-calls-ldconfig
lintian --fail-on error,warning --suppress-tags "$bekannt" --display-info "$deb"
echo "OK: lintian ohne Fehler und ohne weitere Warnungen"
