#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine (model/ and elements/) is standard C++ only: no Qt header may appear there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if grep -rnE '#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$ROOT/src/model" "$ROOT/src/elements"; then
    echo "error: Qt headers in the engine (src/model, src/elements)" >&2
    exit 1
fi
echo "layers: the engine includes no Qt header"
