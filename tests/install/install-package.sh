#!/bin/sh
# Builds the Debian package, installs it into a throw-away root and runs the installed
# programs from there: version, a conversion, the profile library, and the desktop files,
# man page and completion checked against the installed orvelle-cli.
#   install-package.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export HOME="$d/home"
mkdir -p "$HOME"

cpack --config "$build/CPackConfig.cmake" -B "$d/package" > "$d/cpack.log" 2>&1 ||
    { cat "$d/cpack.log"; exit 1; }
deb=$(ls "$d"/package/orvelle_*.deb)

# The libraries the programs link are declared, with Qt's platform plugins.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libvips qt6-qpa-plugins libqt6widgets6 libexiv2 libraw libmagick; do
    echo "$depends" | grep -q "$needed" || { echo "not declared: $needed"; exit 1; }
done
# Where apt knows Debian's packages, it resolves every dependency (a simulation, offline).
if apt-cache show libvips42 > /dev/null 2>&1; then
    apt-get install -s -qq "$deb" > "$d/apt.log" 2>&1 || { cat "$d/apt.log"; exit 1; }
fi

dpkg -x "$deb" "$d/root"
usr="$d/root/usr"
"$usr/bin/orvelle-cli" --version | grep -q '^orvelle-cli [0-9]'
vips black "$d/in.v" 64 48 --bands 3
vips linear "$d/in.v" "$d/in.png" '1 1 1' '200 120 40' --uchar
"$usr/bin/orvelle-cli" -q -f jpg --text 'Hi' --resize 32x24 -d "$d/out" "$d/in.png"
test "$(vipsheader -f width "$d/out/in.jpg")" = 32
# The profile library is found in lib/orvelle from the installed executable.
"$usr/bin/orvelle-cli" --list-profiles > /dev/null
test -x "$usr/bin/orvelle"
test -f "$usr/share/orvelle/data/const.dat" && test -f "$usr/share/orvelle/skin/Laconic.skn"
! grep -rlF "$build" "$usr/bin" "$usr/lib"

desktop-file-validate "$usr/share/applications/org.example.orvelle.desktop"
grep -q '^MimeType=image/jpeg;' "$usr/share/applications/org.example.orvelle.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.orvelle.metainfo.xml"
for side in 16 32 48 64 128 256; do
    test "$(vipsheader -f width "$usr/share/icons/hicolor/${side}x$side/apps/orvelle.png")" = "$side"
done

# Every option of the help is in the man page and in the completion.
LC_ALL=C MANWIDTH=80 man -l "$usr/share/man/man1/orvelle-cli.1" > "$d/man.txt" 2> /dev/null
for option in $("$usr/bin/orvelle-cli" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    grep -q -- "$option" "$d/man.txt" || { echo "not in the man page: $option"; exit 1; }
    grep -q -- "$option" "$usr/share/bash-completion/completions/orvelle-cli" ||
        { echo "not in the completion: $option"; exit 1; }
done
bash -n "$usr/share/bash-completion/completions/orvelle-cli"
