#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build tree with cpack and checks what it holds,
# what it declares, and that its desktop entry, file type, icons and manual pages are sound.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build="$1"
source="$2"
version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
arch="$(dpkg --print-architecture)"
deb="$work/out/wirewright_${version}_${arch}.deb"
if [ ! -f "$deb" ]; then
    ls "$work/out" >&2
    echo "FAIL: no package named $(basename "$deb")" >&2
    exit 1
fi

# Every file the package installs, no more and no less.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort >"$work/files"
if ! diff -u "$source/tests/packaging/expected-files.txt" "$work/files" >&2; then
    fail "the package's file list differs from tests/packaging/expected-files.txt"
fi

# Control data.
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
    local got
    got="$(field "$1")"
    [ "$got" = "$2" ] || fail "$1 is '$got', expected '$2'"
}
expect_field Package wirewright
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section electronics
expect_field Priority optional
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | head -n 1)" = "editor and simulator for digital logic circuits" ] ||
    fail "the Description's first line is '$(field Description | head -n 1)'"
if field Description | tail -n +2 | grep -q '^.\{81,\}'; then
    fail "a Description line is longer than 80 columns"
fi
depends="$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 zlib1g; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done

root="$work/root"
dpkg-deb --extract "$deb" "$root"

# The programs: stripped, every library found, and the command-line tool works on the
# examples the package ships.
for program in wirewright wirewright-cli; do
    binary="$root/usr/bin/$program"
    [ -x "$binary" ] || { fail "/usr/bin/$program is missing or not executable"; continue; }
    readelf -S "$binary" | grep -q '\.debug_info' && fail "/usr/bin/$program is not stripped"
    ldd "$binary" | grep 'not found' && fail "/usr/bin/$program needs a library that is missing"
done
cli="$root/usr/bin/wirewright-cli"
[ "$("$cli" --version)" = "wirewright-cli $version" ] || fail "wirewright-cli --version"
for example in counter4 fulladder sequencer; do
    "$cli" info "$root/usr/share/doc/wirewright/examples/$example.cir" >/dev/null ||
        fail "the installed example $example.cir does not load"
done
[ "$("$cli" table "$root/usr/share/doc/wirewright/examples/fulladder.cir" | tail -n 1)" = \
    " 1  1  1   1   1" ] || fail "the installed full adder does not add"
for example in counter4 fulladder; do
    "$cli" test "$root/usr/share/doc/wirewright/examples/$example.vec" \
        "$root/usr/share/doc/wirewright/examples/$example.cir" >/dev/null ||
        fail "the installed example $example.cir fails its vector file"
done

# The desktop entry: valid, and naming the program, icon and file type the package holds.
desktop="$root/usr/share/applications/wirewright.desktop"
desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate rejects wirewright.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_line="$(entry Exec)"
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon="$(entry Icon)"
mime_type="$(entry MimeType)"
mime_type="${mime_type%;}"

# The icons: every size at its own pixel size, and the scalable one.
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || { fail "no $size px icon named $icon"; continue; }
    # The width and height stand big-endian at bytes 16 to 23 of a PNG.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w x $h" = "$size x $size" ] || fail "the $size px icon is $w x $h"
done
xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ||
    fail "the scalable icon is not well-formed"

# The file type: .cir files and files that begin like a circuit file are circuits.
mkdir -p "$work/mime/packages"
cp "$root/usr/share/mime/packages/"*.xml "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >&2 ||
    fail "update-mime-database rejects the file type"
grep -qx "[0-9]*:$mime_type:\*\.cir" "$work/mime/globs2" ||
    fail "*.cir does not map to $mime_type"
grep -aq "^\[[0-9]*:$mime_type\]" "$work/mime/magic" || fail "$mime_type has no magic"
grep -q "^$mime_type:$icon$" "$work/mime/icons" || fail "$mime_type does not show icon $icon"

# The manual pages format without a warning.
for page in wirewright wirewright-cli; do
    file="$root/usr/share/man/man1/$page.1.gz"
    [ -f "$file" ] || { fail "no manual page $page.1.gz"; continue; }
    warnings="$(zcat "$file" | groff -t -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    zcat "$file" | grep -q "^\.TH .*\"Wirewright $version\"" || fail "$page.1 lacks the version"
done

# The help pages are those the program shows.
for page in "$source"/help/*.html "$source"/help/*.css; do
    cmp -s "$page" "$root/usr/share/doc/wirewright/html/$(basename "$page")" ||
        fail "the installed help page $(basename "$page") differs from help/"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb") checked"
