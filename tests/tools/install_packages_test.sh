#!/usr/bin/env bash
# install-packages as a user without root: a sudo that refuses is named as sudo's refusal,
# with what to run as root, and apt-get is never blamed (nor run); a sudo that lets it
# through runs apt-get. The programs it calls are stand-ins on PATH.
set -euo pipefail
tools=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/tools" "$scratch/bin" "$scratch/log"
cp "$tools/install-packages" "$scratch/tools/"
printf 'test  talven-test-absent-one\ntest  talven-test-absent-two\n' >"$scratch/tools/debian-packages"
# dpkg-query holds neither package; apt-get notes that it ran.
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >>%s/log/apt\n' "$scratch" >"$scratch/bin/apt-get"
refusing='#!/bin/sh\necho "sudo: a password is required" >&2\nexit 1\n'
granting='#!/bin/sh\n[ "$1" = -n ] && shift\nexec "$@"\n'
chmod -R a+rX "$scratch"
chmod 1777 "$scratch/log"  # the user the script runs as writes there

# Runs install-packages as a user other than root, with the stand-in sudo given.
run() {
  printf "$1" >"$scratch/bin/sudo"
  chmod 755 "$scratch/bin/"*
  rm -f "$scratch/log/apt"
  local as=()
  [ "$EUID" -ne 0 ] || as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  "${as[@]}" env PATH="$scratch/bin:/usr/bin:/bin" "$scratch/tools/install-packages" test </dev/null 2>&1
}

fails=0
check() { "$@" || { echo "FAIL: $*"; fails=1; }; }

set +e
said=$(run "$refusing")
code=$?
set -e
check [ "$code" -ne 0 ]
expected="install-packages: sudo may not install packages for you here: as root, apt-get install talven-test-absent-one talven-test-absent-two"
check grep -qxF "$expected" <<<"$said"
check [ ! -e "$scratch/log/apt" ]
if grep -q "apt-get update failed" <<<"$said"; then echo "FAIL: apt-get blamed for sudo: $said"; fails=1; fi

said=$(run "$granting")
check grep -q "install --no-install-recommends talven-test-absent-one talven-test-absent-two" "$scratch/log/apt"
[ "$fails" -eq 0 ] || { echo "$said"; exit 1; }
echo "install-packages tells sudo's refusal from apt-get's failure"
