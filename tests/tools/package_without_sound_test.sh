#!/usr/bin/env bash
# `make package` where pkg-config finds no ALSA (libasound2-dev missing): it stops before
# anything is built, naming the package to install, and makes no .deb.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/no-pkg-config-files"
if PKG_CONFIG_LIBDIR="$scratch/no-pkg-config-files" PKG_CONFIG_PATH="" \
    make -C "$source_dir" package PACKAGE_BUILD="$scratch/package" >"$scratch/said" 2>&1; then
    echo "FAIL: make package succeeded without ALSA's headers"; cat "$scratch/said"; exit 1
fi
grep -q "install libasound2-dev" "$scratch/said" ||
    { echo "FAIL: make package did not name libasound2-dev:"; cat "$scratch/said"; exit 1; }
if compgen -G "$scratch/package/*.deb" >/dev/null; then echo "FAIL: a package was made without sound"; exit 1; fi
[ ! -e "$scratch/package/talven" ] || { echo "FAIL: the program was built without sound"; exit 1; }
