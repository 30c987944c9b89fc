#!/usr/bin/env bash
# The floor check fails, naming the file and the include, on an include planted up a floor
# or across one, and naming the file and the call, on a clock or a wait called above sys
# and console through whatever header; and passes on the tree as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/tools/check-floors"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_failure_with() {  # folder/file, lines to add, what the message must say
    rm -rf "$scratch/src"; cp -r "$root/src" "$scratch/src"
    printf '%s\n' "$2" >> "$scratch/src/$1"
    if output=$("$check" "$scratch/src" 2>&1); then
        echo "FAIL: $1 with $2 passed the check"; exit 1
    fi
    grep -qF "$3" <<<"$output" || { echo "FAIL: no \"$3\" in: $output"; exit 1; }
}
expect_failure() {  # folder/file, include as written, what the message must say
    expect_failure_with "$1" "#include $2" "$3"
}

"$check" "$root/src" >/dev/null
expect_failure sys/dos_errors.cpp '"console/console.h"' 'sys/dos_errors.cpp:'
expect_failure model/tours.cpp '"screen/primitives.h"' 'includes "screen/primitives.h": screen is not below model'
expect_failure edit/quit.cpp '"setup/dialogue.h"' 'includes "setup/dialogue.h": setup is not below edit'
expect_failure console/cp437.h '"nowhere.h"' 'includes "nowhere.h", which is in no floor'
expect_failure station/rig_client.cpp '<chrono>' 'includes <chrono>: only sys and console read a clock or wait'
expect_failure app/main_loop.cpp '<poll.h>' 'includes <poll.h>: only sys and console read a clock or wait'
expect_failure main.cpp '<ctime>' 'main.cpp:'
# Calls, whatever brought them: sys's own clock through its header, the system's clock
# with no include at all, a sleep through <unistd.h>, a timer's header.
expect_failure_with app/main_loop.cpp $'#include "sys/steady_clock.h"\nlong long Probe() { return talven::MsOf(talven::SteadyNow()); }' \
    'calls SteadyNow(): only sys and console read a clock or wait'
expect_failure_with practice/pileup.cpp $'void Probe() { timespec ts{}; ::clock_gettime(CLOCK_MONOTONIC, &ts); }' \
    'calls clock_gettime(): only sys and console read a clock or wait'
expect_failure_with station/rig_client.cpp $'#include <unistd.h>\nvoid Probe() { ::usleep(1000); }' \
    'calls usleep(): only sys and console read a clock or wait'
expect_failure core/clock.cpp '<sys/timerfd.h>' 'includes <sys/timerfd.h>: only sys and console read a clock or wait'
expect_failure_with main.cpp $'void Probe() { timespec ts{}; ::clock_gettime(CLOCK_REALTIME, &ts); }' \
    'main.cpp:'
# A member or a field of the same name is no clock, nor is a call in a comment or a string.
rm -rf "$scratch/src"; cp -r "$root/src" "$scratch/src"
printf '%s\n' '// time(nullptr) is the clock' 'const char* Probe() { return "sleep(1)"; }' \
    'int ProbeRow(const talven::Qso& q) { return static_cast<int>(q.time.size()); }' >>"$scratch/src/model/qso.cpp"
"$check" "$scratch/src" >/dev/null || { echo "FAIL: a comment, a string or a member taken for a call"; exit 1; }
echo "check-floors test: passed"
