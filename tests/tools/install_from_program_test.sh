#!/usr/bin/env bash
# The README's install: `make program` builds a folder from which `cmake --install` puts the
# program and its manual in place, and man's reader finds the manual there.
set -euo pipefail
source_dir=$1
command -v mandoc >/dev/null || { echo "FAIL: mandoc is not installed (Debian's mandoc)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make -C "$source_dir" program RUN_BUILD="$scratch/build-run" JOBS="${JOBS:-4}" >"$scratch/make.log" 2>&1 ||
    { cat "$scratch/make.log"; echo "FAIL: make program"; exit 1; }
cmake --install "$scratch/build-run" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; echo "FAIL: cmake --install from the folder make program made"; exit 1; }
[ -x "$scratch/prefix/bin/talven" ] || { echo "FAIL: bin/talven is not installed"; exit 1; }
manual="$scratch/prefix/share/man/man1/talven.1.gz"
[ -f "$manual" ] || { echo "FAIL: no manual at share/man/man1/talven.1.gz"; exit 1; }
page=$(mandoc -T ascii "$manual" 2>&1) || { echo "FAIL: mandoc cannot read the installed manual: $page"; exit 1; }
grep -q 'talven' <<<"$page" || { echo "FAIL: the installed manual does not name talven"; exit 1; }
