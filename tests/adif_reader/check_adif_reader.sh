#!/usr/bin/env bash
# Exports the sample log into a scratch folder and has adif-parser-ts read the .adi. The
# reader is make test's setup step's to install; missing, the test fails naming it.
set -euo pipefail
sample=$1 scratch=$2
here=$(dirname "$0")
# shellcheck source=../../tools/adif-reader
. "$here/../../tools/adif-reader"
if ! adif_reader_installed; then
  echo "FAIL: the ADIF reader $ADIF_READER_PACKAGE@$ADIF_READER_VERSION is not installed in $ADIF_READER_PREFIX;" \
       "make test's setup step installs it (tools/install-packages test)"
  exit 1
fi
rm -rf "$scratch"
mkdir -p "$scratch"
"$sample" "$scratch"
node "$here/check_with_adif_parser_ts.mjs" "$ADIF_READER_PREFIX" "$scratch/Q1ABC-P.adi"
