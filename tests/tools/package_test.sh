#!/usr/bin/env bash
# cpack -G DEB makes a package that installs the program and its manual, and nothing else.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
packages=("$scratch"/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single .deb in $scratch"; exit 1; }
files=$(dpkg-deb -c "${packages[0]}" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$'./usr/bin/talven\n./usr/share/man/man1/talven.1'
if [ "$files" != "$expected" ]; then
    printf 'FAIL: the package holds\n%s\ninstead of\n%s\n' "$files" "$expected"; exit 1
fi
dpkg-deb -f "${packages[0]}" Package | grep -qx talven || { echo "FAIL: the package is not named talven"; exit 1; }
