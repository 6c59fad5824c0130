#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages from a finished build tree with cpack and checks what each
# holds and declares, that lintian finds nothing in them, that their desktop entry, file type,
# icons, AppStream data and manual pages are sound, and that a second cpack run makes the same
# bytes.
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

# The release: the newest entry of the Debian changelog, as the build reads it.
changelog="$source/packaging/changelog"
deb_version="$(dpkg-parsechangelog -l "$changelog" -SVersion)"
[ "${deb_version%-*}" = "$version" ] ||
    fail "packaging/changelog is at $deb_version, the project at $version"
epoch="${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$changelog" -STimestamp)}"
release_date="$(date -u -d "@$epoch" +%F)"
maintainer="Wirewright maintainers <maintainers@wirewright.invalid>"
arch="$(dpkg --print-architecture)"
packages=(wirewright-cli wirewright)

make_packages() {
    if ! cpack --config "$build/CPackConfig.cmake" -B "$1" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        echo "FAIL: cpack could not build the packages" >&2
        exit 1
    fi
}
make_packages "$work/out"
deb_of() { echo "$work/out/$1_${deb_version}_${arch}.deb"; }
for package in "${packages[@]}"; do
    [ -f "$(deb_of "$package")" ] && continue
    ls "$work/out" >&2
    echo "FAIL: no package named $(basename "$(deb_of "$package")")" >&2
    exit 1
done

field() { dpkg-deb --field "$(deb_of "$1")" "$2"; }
expect_field() {
    local got
    got="$(field "$1" "$2")"
    [ "$got" = "$3" ] || fail "$1: $2 is '$got', expected '$3'"
}
names_in() { field "$1" "$2" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//'; }
has_name() { names_in "$1" "$2" | grep -qx "$3"; }

for package in "${packages[@]}"; do
    deb="$(deb_of "$package")"

    # Every file the package installs, no more and no less.
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort \
        >"$work/$package.files"
    if ! diff -u "$source/tests/packaging/$package.files" "$work/$package.files" >&2; then
        fail "$package's file list differs from tests/packaging/$package.files"
    fi
    # Every entry, folders too, stamped with the release time.
    stamps="$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time |
        awk '{print $4 " " $5}' | sort -u)"
    [ "$stamps" = "$(date -u -d "@$epoch" '+%F %T')" ] ||
        fail "$package's files are not all stamped $(date -u -d "@$epoch" '+%F %T'): $stamps"

    expect_field "$package" Package "$package"
    expect_field "$package" Version "$deb_version"
    expect_field "$package" Architecture "$arch"
    expect_field "$package" Section electronics
    expect_field "$package" Priority optional
    expect_field "$package" Maintainer "$maintainer"
    if field "$package" Description | tail -n +2 | grep -q '^.\{81,\}'; then
        fail "a line of $package's Description is longer than 80 columns"
    fi
    for library in libc6 libstdc++6; do
        has_name "$package" Depends "$library" ||
            fail "$package: Depends lacks $library: $(field "$package" Depends)"
    done

    root="$work/root/$package"
    mkdir -p "$root"
    dpkg-deb --extract "$deb" "$root"
    doc="$root/usr/share/doc/$package"
    cmp -s "$source/packaging/copyright" "$doc/copyright" ||
        fail "$package's copyright file is not packaging/copyright"
    for gz in changelog.Debian.gz:packaging/changelog changelog.gz:CHANGELOG.md; do
        file="$doc/${gz%%:*}"
        zcat "$file" | cmp -s "$source/${gz#*:}" - || fail "$file does not hold ${gz#*:}"
        # Flags 0 (no file name), time 0, and the extra flag of gzip -9.
        [ "$(od -An -tu1 -j3 -N6 "$file" | tr -s ' ')" = " 0 0 0 0 0 2" ] ||
            fail "$file was not made with gzip -9n"
    done

    # No error, warning or info from lintian, pedantic and experimental checks included (its
    # hardening checks among them: stack protector, FORTIFY, RELRO, BIND_NOW and the
    # stripped sections). The packages carry one override, explained in
    # packaging/lintian-overrides; an override no longer needed shows as unused-override.
    lintian -I -E --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' \
        >"$work/lintian" || true
    [ -s "$work/lintian" ] && { cat "$work/lintian" >&2; fail "lintian on $package"; }
done

expect_field wirewright-cli Source wirewright
expect_field wirewright-cli Description \
    "$(sed 's/^/ /; 1s/^ //; s/^ $/ ./' "$source/packaging/wirewright-cli.description")"
expect_field wirewright Description \
    "$(sed 's/^/ /; 1s/^ //; s/^ $/ ./' "$source/packaging/wirewright.description")"
# A headless machine installs the command-line tool without the toolkit.
has_name wirewright-cli Depends zlib1g ||
    fail "wirewright-cli: Depends lacks zlib1g: $(field wirewright-cli Depends)"
if names_in wirewright-cli Depends | grep -i qt >&2; then
    fail "wirewright-cli depends on Qt: $(field wirewright-cli Depends)"
fi
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6; do
    has_name wirewright Depends "$library" ||
        fail "wirewright: Depends lacks $library: $(field wirewright Depends)"
done
# The desktop program does without the command-line tool; the examples come with it.
has_name wirewright Depends wirewright-cli && fail "wirewright depends on wirewright-cli"
has_name wirewright Recommends wirewright-cli || fail "wirewright does not recommend wirewright-cli"
has_name wirewright Recommends qt6-wayland || fail "wirewright does not recommend qt6-wayland"
shared="$(comm -12 "$work/wirewright-cli.files" "$work/wirewright.files")"
[ -z "$shared" ] || fail "both packages hold $shared"

cli_root="$work/root/wirewright-cli"
gui_root="$work/root/wirewright"

# The programs: stripped, every library found, and the command-line tool works on the
# examples its package ships.
for binary in "$cli_root/usr/bin/wirewright-cli" "$gui_root/usr/bin/wirewright"; do
    [ -x "$binary" ] || { fail "$binary is missing or not executable"; continue; }
    readelf -S "$binary" | grep -q '\.debug_info' && fail "$binary is not stripped"
    ldd "$binary" | grep 'not found' && fail "$binary needs a library that is missing"
done
cli="$cli_root/usr/bin/wirewright-cli"
readelf -d "$cli" | grep -i 'NEEDED.*qt' && fail "wirewright-cli links Qt"
[ "$("$cli" --version)" = "wirewright-cli $version" ] || fail "wirewright-cli --version"
examples="$cli_root/usr/share/doc/wirewright-cli/examples"
for example in counter4 fulladder sequencer; do
    "$cli" info "$examples/$example.cir" >/dev/null ||
        fail "the installed example $example.cir does not load"
done
[ "$("$cli" table "$examples/fulladder.cir" | tail -n 1)" = " 1  1  1   1   1" ] ||
    fail "the installed full adder does not add"
for example in counter4 fulladder; do
    "$cli" test "$examples/$example.vec" "$examples/$example.cir" >/dev/null ||
        fail "the installed example $example.cir fails its vector file"
done

# The desktop entry: valid, and naming the program, icon and file type the package holds.
desktop="$gui_root/usr/share/applications/wirewright.desktop"
desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate rejects wirewright.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_line="$(entry Exec)"
[ -x "$gui_root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
icon="$(entry Icon)"
mime_type="$(entry MimeType)"
mime_type="${mime_type%;}"

# The AppStream data: valid with no hint at all, for the desktop entry, file type and
# release the package holds.
metainfo="$gui_root/usr/share/metainfo/org.wirewright.wirewright.metainfo.xml"
if ! appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
    grep -q '^[EWIP]:' "$work/appstream"; then
    cat "$work/appstream" >&2
    fail "appstreamcli validate finds fault with the metainfo"
fi
xpath() { xmllint --xpath "string($1)" "$metainfo"; }
[ "$(xpath '/component/launchable[@type="desktop-id"]')" = "$(basename "$desktop")" ] ||
    fail "the metainfo launches '$(xpath '/component/launchable')', not $(basename "$desktop")"
[ "$(xpath /component/provides/mediatype)" = "$mime_type" ] ||
    fail "the metainfo provides '$(xpath /component/provides/mediatype)', not $mime_type"
[ "$(xpath /component/releases/release[1]/@version)" = "$version" ] ||
    fail "the metainfo's newest release is '$(xpath /component/releases/release[1]/@version)'"
[ "$(xpath /component/releases/release[1]/@date)" = "$release_date" ] ||
    fail "the metainfo's release date is '$(xpath /component/releases/release[1]/@date)'"

# The icons: every size at its own pixel size, and the scalable one.
for size in 16 32 48 64 128 256; do
    png="$gui_root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || { fail "no $size px icon named $icon"; continue; }
    # The width and height stand big-endian at bytes 16 to 23 of a PNG.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w x $h" = "$size x $size" ] || fail "the $size px icon is $w x $h"
done
xmllint --noout "$gui_root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ||
    fail "the scalable icon is not well-formed"

# The file type: .cir files and files that begin like a circuit file are circuits.
mkdir -p "$work/mime/packages"
cp "$gui_root/usr/share/mime/packages/"*.xml "$work/mime/packages/"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >&2 ||
    fail "update-mime-database rejects the file type"
grep -qx "[0-9]*:$mime_type:\*\.cir" "$work/mime/globs2" ||
    fail "*.cir does not map to $mime_type"
grep -aq "^\[[0-9]*:$mime_type\]" "$work/mime/magic" || fail "$mime_type has no magic"
grep -q "^$mime_type:$icon$" "$work/mime/icons" || fail "$mime_type does not show icon $icon"

# The manual pages format without a warning from groff or mandoc, dated and versioned.
for page in "$cli_root/usr/share/man/man1/wirewright-cli.1.gz" \
    "$gui_root/usr/share/man/man1/wirewright.1.gz"; do
    [ -f "$page" ] || { fail "no manual page $page"; continue; }
    warnings="$(zcat "$page" | groff -t -man -Tutf8 -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "$page: $warnings"
    warnings="$(zcat "$page" | mandoc -Tlint 2>&1)" && [ -z "$warnings" ] ||
        fail "$page: $warnings"
    zcat "$page" | grep -q "^\.TH [A-Z-]* 1 \"$release_date\" \"Wirewright $version\"" ||
        fail "$page lacks the date $release_date or the version"
done

# The help pages are those the program shows, registered with doc-base.
for page in "$source"/help/*.html "$source"/help/*.css; do
    cmp -s "$page" "$gui_root/usr/share/doc/wirewright/html/$(basename "$page")" ||
        fail "the installed help page $(basename "$page") differs from help/"
done
index="$(sed -n 's/^Index: //p' "$gui_root/usr/share/doc-base/wirewright")"
[ -f "$gui_root$index" ] || fail "doc-base names the index '$index', which is not installed"

# The same build packed again later gives the same bytes.
sleep 1
make_packages "$work/again"
for package in "${packages[@]}"; do
    cmp -s "$(deb_of "$package")" "$work/again/$(basename "$(deb_of "$package")")" ||
        fail "$package comes out different from a second cpack run"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "packages $(cd "$work/out" && echo *.deb) checked"
