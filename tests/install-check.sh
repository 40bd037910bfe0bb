#!/usr/bin/env bash
# install-check.sh BUILD_DIR SOURCE_DIR NAME PROGRAM...
# Installs the build as `make install` does (scripts/install) into scratch
# prefixes and checks that exactly the programs went into bin/, their manual
# pages (as the build made them, with the version in the footer) compressed
# into share/man/man1/, the suite's page NAME.7 into share/man/man7/, the
# copyright file and compressed changelog into share/doc/NAME/, and that an
# installed program runs; then
# that `make uninstall` (scripts/uninstall) leaves each prefix as it was
# before, the folders that were there kept, even if empty now.
set -euo pipefail
build=$1 source=$2 name=$3; shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/consolesuite-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0

expected=$(
  {
    for p in "$@"; do echo "bin/$p"; echo "share/man/man1/$p.1.gz"; done
    echo "share/man/man7/$name.7.gz"
    echo "share/doc/$name/copyright"; echo "share/doc/$name/changelog.gz"
  } | LC_ALL=C sort)

# installed PREFIX FOREIGN PROGRAM...: checks what is in PREFIX beside the
# FOREIGN files.
installed() {
  local prefix=$1 foreign=$2 actual
  shift 2
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  local wanted
  wanted=$(LC_ALL=C sort <<<"$expected"$'\n'"$foreign" | grep .)
  if [[ $actual != "$wanted" ]]; then
    echo "installed files differ from the expected ones (< expected, > installed):"
    diff <(printf '%s\n' "$wanted") <(printf '%s\n' "$actual") || true
    status=1
  fi
  for p in "$@"; do
    if [[ ! -x $prefix/bin/$p ]]; then echo "bin/$p is not executable"; status=1; fi
  done
  local page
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
}

# install_case CASE PREFIXES INSTALLS BEFORE PROGRAM...: in a folder of its
# own, runs the shell command BEFORE, installs INSTALLS times into each of
# the PREFIXES in turn, checks each, then uninstalls each in the same order
# (the first one first, whose list is not the last install's) and compares
# every entry with those there before.
install_case() {
  local case=$1 folder=$scratch/$1 installs=$3 before=$4 relative i
  local -a prefixes
  read -ra prefixes <<<"$2"
  shift 4
  mkdir "$folder"
  (cd "$folder" && eval "$before")
  local entries
  entries=$(cd "$folder" && find . | LC_ALL=C sort)
  local -A foreign
  for relative in "${prefixes[@]}"; do
    foreign[$relative]=$(cd "$folder" && find . -type f -path "./$relative/*" | sed "s|^\./$relative/||")
    for (( i = 0; i < installs; i++ )); do
      if ! (unset DESTDIR; bash "$source/scripts/install" "$build" "$folder/$relative" "$records") \
             >"$scratch/log" 2>&1 </dev/null; then
        echo "$case: the install into $relative failed:"; cat "$scratch/log"; status=1; return
      fi
    done
  done
  for relative in "${prefixes[@]}"; do
    installed "$folder/$relative" "${foreign[$relative]}" "$@"
  done
  for relative in "${prefixes[@]}"; do
    if ! bash "$source/scripts/uninstall" "$build" "$folder/$relative" "$records" >"$scratch/log" 2>&1; then
      echo "$case: the uninstall from $relative failed:"; cat "$scratch/log"; status=1; return
    fi
  done
  local after
  after=$(cd "$folder" && find . | LC_ALL=C sort)
  if [[ $after != "$entries" ]]; then
    echo "$case: after the uninstall (>) the folder differs from before (<):"
    diff <(printf '%s\n' "$entries") <(printf '%s\n' "$after") || true
    status=1
  fi
}

records=$scratch/records
#            case     prefixes      installs  there before
install_case new      a/b/prefix    1         ''            "$@"
install_case shared   prefix        1         'mkdir -p prefix/share/doc prefix/share/man
                                               echo own >prefix/share/man/own.txt' "$@"
install_case twice    prefix        2         ''            "$@"
install_case two      'a b'         1         ''            "$@"

# Where this build installed nothing, uninstalling refuses and names the
# places it did install into.
bash "$source/scripts/install" "$build" "$scratch/here" "$records" >/dev/null 2>&1 </dev/null
if message=$(bash "$source/scripts/uninstall" "$build" "$scratch/elsewhere" "$records" 2>&1); then
  echo "uninstalling from a prefix never installed into succeeded: $message"; status=1
elif [[ $message != *"nothing to uninstall from $scratch/elsewhere"*"it installed into: $scratch/here "* ]]; then
  echo "uninstalling from a prefix never installed into said: $message"; status=1
fi

(( status == 0 )) && echo "installed $# programs, $(($# + 1)) manual pages and 2 documents under scratch prefixes, and uninstalled them"
exit "$status"
