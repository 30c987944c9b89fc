#!/usr/bin/env bash
# install-packages as a user without root: a sudo that refuses is named as sudo's refusal,
# with what to run as root, and apt-get is never blamed (nor run); a sudo that lets it
# through runs apt-get. The ADIF reader is installed by the same step, or the step stops
# naming it. The programs it calls are stand-ins on PATH.
set -euo pipefail
tools=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
mkdir "$scratch/tools" "$scratch/bin" "$scratch/log"
cp "$tools/install-packages" "$tools/adif-reader" "$scratch/tools/"
printf 'test  talven-test-absent-one\ntest  talven-test-absent-two\n' >"$scratch/tools/debian-packages"
# dpkg-query holds neither package; apt-get notes that it ran.
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >>%s/log/apt\n' "$scratch" >"$scratch/bin/apt-get"
# npm installs the reader where it is asked to, or fails when told to.
cat >"$scratch/bin/npm" <<'NPM'
#!/bin/sh
[ -e "$NPM_FAILS" ] && { echo "npm ERR! network" >&2; exit 1; }
prefix=$3
for package; do :; done
mkdir -p "$prefix/node_modules/adif-parser-ts"
echo '{ "version": "'"${package#adif-parser-ts@}"'" }' >"$prefix/node_modules/adif-parser-ts/package.json"
NPM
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
  "${as[@]}" env PATH="$scratch/bin:/usr/bin:/bin" XDG_CACHE_HOME="$scratch/log/cache" NPM_FAILS="$scratch/log/npm-fails" \
    "$scratch/tools/install-packages" test </dev/null 2>&1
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

touch "$scratch/log/npm-fails"
set +e
said=$(run "$granting")
code=$?
set -e
check grep -q "install --no-install-recommends talven-test-absent-one talven-test-absent-two" "$scratch/log/apt"
check [ "$code" -ne 0 ]
check grep -qF "install-packages: npm could not install the ADIF reader adif-parser-ts@0.7.7 into $scratch/log/cache/talven/adif-parser-ts-0.7.7" <<<"$said"

rm "$scratch/log/npm-fails"
said=$(run "$granting")
check grep -q '"version": "0.7.7"' "$scratch/log/cache/talven/adif-parser-ts-0.7.7/node_modules/adif-parser-ts/package.json"
said=$(run "$granting")
check [ -z "$(grep -i "ADIF" <<<"$said")" ]  # there already: nothing to say of it
[ "$fails" -eq 0 ] || { echo "$said"; exit 1; }
echo "install-packages tells sudo's refusal from apt-get's failure, and installs the ADIF reader or names it"
