#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything with warnings as errors and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGES[@]}"
"$ROOT/scripts/check-layers.sh"
"$ROOT/scripts/check-format.sh"
build "$ROOT/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_WERROR=ON -DWW_LLD=ON
(cd "$ROOT/build-test" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")

# The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
build "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_WERROR=ON -DWW_SANITIZE=ON \
    -DWW_BUILD_BENCH=OFF -DWW_LLD=ON
(cd "$ROOT/build-asan" &&
    QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure --parallel "$(nproc)")

# The runner's threads under ThreadSanitizer: the engine's and the sheet's tests, and the jobs of
# wirewright-cli test.
cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWW_WERROR=ON \
    -DWW_TSAN=ON -DWW_BUILD_BENCH=OFF -DWW_LLD=ON
cmake --build "$ROOT/build-tsan" --parallel "$(nproc)" --target ww_model_tests ww_sheet_tests \
    ww_cli_tests
(cd "$ROOT/build-tsan" &&
    QT_QPA_PLATFORM=offscreen \
    TSAN_OPTIONS="suppressions=$ROOT/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1" \
    ctest --output-on-failure --parallel "$(nproc)" \
        -R "^(ww_sheet_tests|Runner|Soak|Propagation|TestCommand\.)")
