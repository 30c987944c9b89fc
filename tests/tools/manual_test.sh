#!/usr/bin/env bash
# mandoc's lint finds nothing in the manual, not even a note on its style.
set -euo pipefail
manual=$1
command -v mandoc >/dev/null || { echo "FAIL: mandoc is not installed (Debian's mandoc)"; exit 1; }
mandoc -T lint -W style "$manual"
