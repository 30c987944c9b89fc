#!/usr/bin/env bash
# cpack -G DEB makes a package that installs the program, its manual, and its copyright
# and changes, and nothing else: the manual as written, the changes of this version.
set -euo pipefail
build=$1
source_dir=$2
command -v dpkg-deb >/dev/null || { echo "FAIL: dpkg-deb is not installed (Debian's dpkg)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
packages=("$scratch"/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single .deb in $scratch"; exit 1; }
files=$(dpkg-deb -c "${packages[0]}" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$'./usr/bin/talven\n./usr/share/doc/talven/changelog.gz\n./usr/share/doc/talven/copyright\n./usr/share/man/man1/talven.1.gz'
if [ "$files" != "$expected" ]; then
    printf 'FAIL: the package holds\n%s\ninstead of\n%s\n' "$files" "$expected"; exit 1
fi
dpkg-deb -f "${packages[0]}" Package | grep -qx talven || { echo "FAIL: the package is not named talven"; exit 1; }
# The program plays the practice's sound: the package depends on ALSA's library.
dpkg-deb -f "${packages[0]}" Depends | grep -q 'libasound2' ||
    { echo "FAIL: the package does not depend on libasound2: built without sound"; exit 1; }

dpkg-deb -x "${packages[0]}" "$scratch/root"
zcat "$scratch/root/usr/share/man/man1/talven.1.gz" | cmp -s - "$source_dir/doc/talven.1" ||
    { echo "FAIL: the packaged manual is not doc/talven.1"; exit 1; }
version=$(dpkg-deb -f "${packages[0]}" Version)
newest=$(zcat "$scratch/root/usr/share/doc/talven/changelog.gz" | sed -n '1s/^talven (\([^)]*\)).*/\1/p')
[ "$newest" = "$version" ] ||
    { echo "FAIL: the newest entry of doc/changelog is version '$newest', the package $version"; exit 1; }
