#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGES[@]}"
"$ROOT/scripts/check-layers.sh"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_WERROR=ON
cd "$ROOT/build-test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
