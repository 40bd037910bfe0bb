#!/usr/bin/env bash
# install-check.sh BUILD_DIR SOURCE_DIR NAME PROGRAM...
# Installs the build with `cmake --install` into a scratch prefix and checks
# that exactly the programs went into bin/, their manual pages (as the build
# made them, with the version in the footer) compressed into share/man/man1/,
# the suite's page NAME.7 into share/man/man7/, the copyright file and
# compressed changelog into share/doc/NAME/, and that an installed program runs.
set -euo pipefail
build=$1 source=$2 name=$3; shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/consolesuite-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

if ! (unset DESTDIR; "${CMAKE:-cmake}" --install "$build" --prefix "$prefix") >"$scratch/log" 2>&1 </dev/null; then
  echo "cmake --install failed:"; cat "$scratch/log"; exit 1
fi

status=0
expected=$(
  {
    for p in "$@"; do echo "bin/$p"; echo "share/man/man1/$p.1.gz"; done
    echo "share/man/man7/$name.7.gz"
    echo "share/doc/$name/copyright"; echo "share/doc/$name/changelog.gz"
  } | LC_ALL=C sort)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [[ $actual != "$expected" ]]; then
  echo "installed files differ from the expected ones (< expected, > installed):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  status=1
fi
for p in "$@"; do
  if [[ ! -x $prefix/bin/$p ]]; then echo "bin/$p is not executable"; status=1; fi
done
for page in "${@/%/.1}" "$name.7"; do
  if ! gzip -dc "$prefix/share/man/man${page##*.}/$page.gz" 2>/dev/null | cmp -s "$build/man/$page" -; then
    echo "share/man/man${page##*.}/$page.gz does not hold $build/man/$page"; status=1
  fi
done
if ! gzip -dc "$prefix/share/doc/$name/changelog.gz" 2>/dev/null | cmp -s "$source/CHANGELOG" -; then
  echo "share/doc/$name/changelog.gz does not hold CHANGELOG"; status=1
fi
if [[ -x $prefix/bin/salestax ]]; then
  out=$(cd "$scratch" && "$prefix/bin/salestax" </dev/null) || { echo "installed salestax failed"; status=1; }
  [[ $out == *"Program Over"* ]] || { echo "installed salestax printed no receipt"; status=1; }
fi
(( status == 0 )) && echo "installed $# programs, $(($# + 1)) manual pages and 2 documents under a scratch prefix"
exit "$status"
