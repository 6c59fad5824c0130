#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Wirewright and opens an example circuit in it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGES[@]}"
build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DWW_BUILD_BENCH=OFF
example="$ROOT/examples/${1:-counter4.cir}"
if [ -x "$ROOT/build/src/app/wirewright" ]; then
    exec "$ROOT/build/src/app/wirewright" "$example"
fi
# Without the desktop program: a short run of the example in the command-line simulator.
exec "$ROOT/build/src/cli/wirewright-cli" run "$example" --ticks 16
