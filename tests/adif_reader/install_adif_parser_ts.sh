#!/usr/bin/env bash
# Installs the npm package adif-parser-ts, at a fixed version, into the folder given (a
# folder of the build tree), unless it is there already.
set -euo pipefail
prefix=$1
version=0.7.7
installed=$prefix/node_modules/adif-parser-ts/package.json
if [ -f "$installed" ] && grep -q "\"version\": \"$version\"" "$installed"; then
  exit 0
fi
mkdir -p "$prefix"
npm install --prefix "$prefix" --no-audit --no-fund --no-save "adif-parser-ts@$version"
