#!/usr/bin/env bash
# An install into a scratch prefix puts exactly the program, its manual, and its copyright
# and changes there.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch" >/dev/null
found=$(cd "$scratch" && find . -type f -o -type l | sort)
expected=$'./bin/talven\n./share/doc/talven/changelog.gz\n./share/doc/talven/copyright\n./share/man/man1/talven.1.gz'
if [ "$found" != "$expected" ]; then
    printf 'FAIL: installed\n%s\ninstead of\n%s\n' "$found" "$expected"; exit 1
fi
[ -x "$scratch/bin/talven" ] || { echo "FAIL: bin/talven is not executable"; exit 1; }
"$scratch/bin/talven" --version | grep -q '^talven ' || { echo "FAIL: the installed talven does not answer --version"; exit 1; }
