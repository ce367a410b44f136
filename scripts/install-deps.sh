#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, where they are missing.
set -euo pipefail

pakete=(
    cmake make g++ pkgconf
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libfontconfig-dev
    # The workshop's scenario files (header-only; the cross builds use the same headers).
    nlohmann-json3-dev
    # The fit of model constants to measured values: Eigen's Levenberg-Marquardt (header-only; the
    # cross builds use the same headers).
    libeigen3-dev
    # Qt's own texts in German, for the chart window's file dialog.
    qt6-translations-l10n
    clang libclang-rt-14-dev
    xvfb xdotool xclip x11-utils imagemagick
    # localedef and the locale sources, for the tests in a Latin-1 locale.
    locales
    libxcb1-dev libxcb-damage0-dev
    # The accessibility bus of a session and a client reading it, for the screen reader test.
    at-spi2-core dbus-daemon dbus-bin gir1.2-atspi-2.0 python3-gi
    g++-aarch64-linux-gnu qemu-user emscripten nodejs
    python3 gnuplot-nox
    # A spreadsheet without a screen, to check that the table copy and the CSV files arrive as numbers.
    libreoffice-calc-nogui python3-uno
    # The fonts the window uses; the Debian package depends on the same (PEGEL_SCHRIFTPAKETE):
    # Carlito, the window's scalable font; MS Sans Serif from Wine's fonts, the bitmap font at 96
    # pixels per inch; DejaVu Sans, the system's sans-serif font of the message boxes.
    fonts-crosextra-carlito fonts-wine fonts-dejavu-core
    # Building the Debian package and checking it.
    dpkg-dev file lintian appstream desktop-file-utils man-db bash-completion
)

fehlend=()
for p in "${pakete[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        fehlend+=("$p")
    fi
done
[ ${#fehlend[@]} -eq 0 ] && exit 0

echo "Installiere fehlende Pakete: ${fehlend[*]}"
als_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Bitte als root ausführen oder sudo installieren." >&2; exit 1; }
    als_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another installation running at the same time holds the package lock; wait for it instead of failing.
warten=(-o DPkg::Lock::Timeout=900)
"${als_root[@]}" apt-get "${warten[@]}" update -qq
"${als_root[@]}" apt-get "${warten[@]}" install -y -qq --no-install-recommends "${fehlend[@]}"
