#!/usr/bin/env bash
# The floor check fails, naming the file and the include, on an include planted up a floor
# or across one; and passes on the tree as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/tools/check-floors"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_failure() {  # folder/file, include as written, what the message must say
    rm -rf "$scratch/src"; cp -r "$root/src" "$scratch/src"
    printf '#include %s\n' "$2" >> "$scratch/src/$1"
    if output=$("$check" "$scratch/src" 2>&1); then
        echo "FAIL: $1 including $2 passed the check"; exit 1
    fi
    grep -qF "$3" <<<"$output" || { echo "FAIL: no \"$3\" in: $output"; exit 1; }
}

"$check" "$root/src" >/dev/null
expect_failure sys/dos_errors.cpp '"console/console.h"' 'sys/dos_errors.cpp:'
expect_failure model/tours.cpp '"screen/primitives.h"' 'includes "screen/primitives.h": screen is not below model'
expect_failure edit/quit.cpp '"setup/dialogue.h"' 'includes "setup/dialogue.h": setup is not below edit'
expect_failure console/cp437.h '"nowhere.h"' 'includes "nowhere.h", which is in no floor'
expect_failure station/rig_client.cpp '<chrono>' 'includes <chrono>: only sys and console read a clock or wait'
expect_failure app/main_loop.cpp '<poll.h>' 'includes <poll.h>: only sys and console read a clock or wait'
expect_failure main.cpp '<ctime>' 'main.cpp:'
echo "check-floors test: passed"
