#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ticks per CPU second of "wirewright-cli run --quiet" and of Icarus Verilog's vvp on the same
# generated circuits, side by side. Each rate is taken from a run of N ticks less one of a single
# tick, so that loading and compiling drop out. Run by hand from a build folder's parent:
#   bench/peer.sh build [DIR]
set -euo pipefail
build="${1:-build}"
dir="${2:-$(mktemp -d)}"
"$build/bench/ww_cli_bench" --write-peer-circuits "$dir"

# CPU seconds (user and system) of a command, the least of three runs: the machine may be busy
# with other work.
seconds() {
    local TIMEFORMAT='%3U + %3S'
    for _ in 1 2 3; do
        { time "$@" >/dev/null 2>&1; } 2>&1 | bc -l
    done | sort -n | head -1
}

# circuit, then the ticks of each side's run
printf '%-10s %14s %14s %8s\n' circuit "wirewright/s" "vvp/s" ratio
while read -r name ticks peerTicks; do
    iverilog -o "$dir/$name.vvp" "$dir/$name.v"
    ww1=$(seconds "$build/src/cli/wirewright-cli" run "$dir/$name.cir" --ticks 1 --quiet)
    ww2=$(seconds "$build/src/cli/wirewright-cli" run "$dir/$name.cir" --ticks "$ticks" --quiet)
    v1=$(seconds vvp -n "$dir/$name.vvp" "+ticks=1")
    v2=$(seconds vvp -n "$dir/$name.vvp" "+ticks=$peerTicks")
    ww=$(echo "$ticks / ($ww2 - $ww1)" | bc -l)
    v=$(echo "$peerTicks / ($v2 - $v1)" | bc -l)
    printf '%-10s %14.0f %14.0f %8.2f\n' "$name" "$ww" "$v" "$(echo "$ww / $v" | bc -l)"
done <<'LIST'
chains20 10000 2000
fanout 10000 10000
chains2 100000 20000
adder 100000 20000
counter 10000000 500000
LIST
