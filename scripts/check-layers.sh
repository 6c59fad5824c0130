#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each layer includes only what it may use. The include roots already make most wrong includes
# fail to compile; this also catches relative paths ("../app/X.h") and Qt in the std-only layers.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QT='[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)[^">]*[">]'
failures=0

# forbid PATH WHAT PATTERN: no source in src/PATH (a folder or a file) includes a header that
# PATTERN matches.
forbid() {
    local folder="$1" what="$2" pattern="$3"
    if grep -rnE "^\s*#\s*include\s*($pattern)" "$ROOT/src/$folder"; then
        echo "error: src/$folder includes $what" >&2
        failures=$((failures + 1))
    fi
}

# A header of another layer, named from the source root or by a relative path.
layer() { echo "[<\"]((\.\./)+)?$1/"; }

for engine in model elements; do
    forbid "$engine" "a Qt header" "$QT"
    for above in export cli platform sheet app; do
        forbid "$engine" "$above/" "$(layer "$above")"
    done
done
# export/ is what the command-line tool and the desktop program share: Qt-free, below both.
forbid export "a Qt header" "$QT"
for above in cli platform sheet app; do
    forbid export "$above/" "$(layer "$above")"
done
forbid cli "a Qt header" "$QT"
for above in platform sheet app; do
    forbid cli "$above/" "$(layer "$above")"
done
for above in cli sheet app; do
    forbid platform "$above/" "$(layer "$above")"
done
for above in cli app; do
    forbid sheet "$above/" "$(layer "$above")"
done
# The sheet's editor builds without Qt, on the engine alone.
for editor in sheet/SheetEditor.h sheet/SheetEditor.cpp; do
    forbid "$editor" "a Qt header" "$QT"
    forbid "$editor" "platform/" "$(layer platform)"
done
forbid app "cli/" "$(layer cli)"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "layers: every layer includes only what it may use"
