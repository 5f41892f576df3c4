#!/usr/bin/env bash
# Installs what is missing (Debian packages), builds, then starts the program
# ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config qt6-base-dev qt6-charts-dev qt6-serialport-dev libqt6opengl6-dev
          libgl-dev libgtest-dev libgmock-dev clang-format fonts-wine poppler-utils)
# The test set-up also builds the fuzz programs (scripts/fuzz.sh): clang and its libFuzzer runtime.
# It lays the window out with the URW fonts that ghostscript and ImageMagick bring to most desktops,
# whose narrow face is taller than the one the large digits were drawn for.
if [ "${1:-run}" = test ]; then
    packages+=(clang libclang-rt-14-dev fonts-urw-base35)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
fi

build=${TESSIVAR_BUILD_DIR:-build}
jobs=$(nproc)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TESSIVAR_CMAKE_ARGS:-}
cmake --build "$build" -j"$jobs"

case "${1:-run}" in
run)
    exec "$build/tessivar"
    ;;
test)
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --output-on-failure
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
