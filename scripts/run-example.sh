#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Wirewright and opens an example circuit in it. Without a
# display to open it on, runs the example in the command-line simulator instead.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${PACKAGES[@]}"
build "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DWW_BUILD_BENCH=OFF
example="$ROOT/examples/${1:-counter4.cir}"
app="$ROOT/build/src/app/wirewright"
cli="$ROOT/build/src/cli/wirewright-cli"

cli_demo() {
    echo "$1; running $(basename "$example") in wirewright-cli instead."
    exec "$cli" run "$example" --ticks 16
}

# True when a display server answers where DISPLAY or WAYLAND_DISPLAY point, as far as a local
# socket tells; a remote X display is taken on trust and tried.
have_display() {
    case "${QT_QPA_PLATFORM:-}" in
        offscreen* | minimal* | vnc* | linuxfb* | eglfs*) return 0 ;;
    esac
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        local socket="$WAYLAND_DISPLAY"
        [ "${socket#/}" != "$socket" ] || socket="${XDG_RUNTIME_DIR:-/nonexistent}/$socket"
        [ -S "$socket" ] && return 0
    fi
    if [ -n "${DISPLAY:-}" ]; then
        case "$DISPLAY" in
            :* | unix:*)
                local number="${DISPLAY#*:}"
                number="${number%%.*}"
                [ -S "/tmp/.X11-unix/X$number" ] && return 0
                ;;
            *) return 0 ;;
        esac
    fi
    return 1
}

if [ ! -x "$app" ]; then
    cli_demo "The desktop program was not built"
fi
if ! have_display; then
    cli_demo "No display to open the desktop program on"
fi

# Qt aborts when the display does not take the connection after all. Its messages are held back
# until the program ends, so that this case reads as one line; any other output is shown then.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
{ "$app" "$example" 2>"$log"; } 2>/dev/null || status=$?
if [ "$status" -ne 0 ] &&
    grep -qE "could not connect to display|no Qt platform plugin could be initialized" "$log"; then
    cli_demo "The desktop program could not open a window on this display"
fi
cat "$log" >&2
exit "$status"
