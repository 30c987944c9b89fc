#!/usr/bin/env bash
# Debian's lintian finds nothing in the package that cpack -G DEB makes: no error, no
# warning, and no note (the hardening of the program among them).
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (Debian's lintian)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch" >/dev/null)
packages=("$scratch"/*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { echo "FAIL: no single .deb in $scratch"; exit 1; }
# lintian says on its standard error that it runs as root; its findings are the lines of
# its standard output.
findings=$(lintian --display-info --fail-on none "${packages[0]}" 2>/dev/null)
if [ -n "$findings" ]; then
    printf 'FAIL: lintian on %s:\n%s\n' "$(basename "${packages[0]}")" "$findings"; exit 1
fi
