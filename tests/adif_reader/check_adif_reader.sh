#!/usr/bin/env bash
# Exports the sample log into a scratch folder and has adif-parser-ts read the .adi.
set -euo pipefail
sample=$1 prefix=$2 scratch=$3
here=$(dirname "$0")
rm -rf "$scratch"
mkdir -p "$scratch"
"$sample" "$scratch"
node "$here/check_with_adif_parser_ts.mjs" "$prefix" "$scratch/Q1ABC-P.adi"
