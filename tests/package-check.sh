#!/usr/bin/env bash
# package-check.sh BUILD_DIR NAME VERSION SECTION MAINTAINER SUMMARY PROGRAM...
# Builds the Debian package with CPack (the configuration `make package` uses)
# into a scratch folder, and checks that it holds exactly the programs in
# /usr/bin, their manual pages in /usr/share/man/man1, the suite's page
# NAME.7 in /usr/share/man/man7 and the copyright file
# and changelog in /usr/share/doc/NAME, as Debian wants them, and carries the
# control fields that cmake/package-deb.cmake sets.
set -euo pipefail
build=$1 name=$2 version=$3 section=$4 maintainer=$5 summary=$6; shift 6
scratch=$(mktemp -d "${TMPDIR:-/tmp}/consolesuite-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if ! "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/log" 2>&1 </dev/null; then
  echo "cpack failed:"; cat "$scratch/log"; exit 1
fi
shopt -s nullglob
debs=("$scratch"/*.deb)
if (( ${#debs[@]} != 1 )); then
  echo "expected one .deb, found ${#debs[@]}:"; ls -l "$scratch"; cat "$scratch/log"; exit 1
fi
deb=${debs[0]}
status=0

arch=$(dpkg --print-architecture)
if [[ $(basename "$deb") != "${name}_${version}_${arch}.deb" ]]; then
  echo "package file is $(basename "$deb"), not ${name}_${version}_${arch}.deb"; status=1
fi

# Mode, owner and path of every entry.
expected=$(
  {
    for d in ./usr/ ./usr/bin/ ./usr/share/ ./usr/share/doc/ "./usr/share/doc/$name/" \
             ./usr/share/man/ ./usr/share/man/man1/ ./usr/share/man/man7/; do
      echo "drwxr-xr-x root/root $d"
    done
    for p in "$@"; do
      echo "-rwxr-xr-x root/root ./usr/bin/$p"
      echo "-rw-r--r-- root/root ./usr/share/man/man1/$p.1.gz"
    done
    echo "-rw-r--r-- root/root ./usr/share/man/man7/$name.7.gz"
    echo "-rw-r--r-- root/root ./usr/share/doc/$name/copyright"
    echo "-rw-r--r-- root/root ./usr/share/doc/$name/changelog.gz"
  } | LC_ALL=C sort -k3)
actual=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k3)
expected=$(LC_ALL=C sort -k3 <<<"$expected")
if [[ $actual != "$expected" ]]; then
  echo "package contents differ from the expected ones (< expected, > in the package):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  status=1
fi

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
  local got; got=$(field "$1")
  if [[ $got != "$2" ]]; then echo "$1 is '$got', not '$2'"; status=1; fi
}
check_field Package "$name"
check_field Version "$version"
check_field Section "$section"
check_field Priority optional
check_field Maintainer "$maintainer"
check_field Architecture "$arch"
description=$(field Description)
if [[ ${description%%$'\n'*} != "$summary" ]]; then
  echo "Description begins '${description%%$'\n'*}', not '$summary'"; status=1
fi
if (( ${#summary} > 80 )); then
  echo "the summary '$summary' is longer than 80 characters"; status=1
fi
for p in "$@"; do
  [[ $description == *"$p"* ]] || { echo "Description does not name $p"; status=1; }
done
depends=$(field Depends)
for lib in libc6 libstdc++6; do
  [[ $depends == *"$lib"* ]] || { echo "Depends '$depends' lacks $lib"; status=1; }
done

# The documents: the licence in the machine-readable copyright format, the
# changelog's latest entry for this version, and every compressed file made
# with gzip -n, which leaves the file's name and time out of the header.
tree=$scratch/tree
dpkg-deb -x "$deb" "$tree"
doc=$tree/usr/share/doc/$name
if [[ -f $doc/copyright ]]; then
  for line in "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
              "Upstream-Name: $name" "Files: *" "License: Expat"; do
    grep -qxF "$line" "$doc/copyright" || { echo "copyright has no line '$line'"; status=1; }
  done
  grep -q '^ Permission is hereby granted' "$doc/copyright" ||
    { echo "copyright does not hold the licence text"; status=1; }
fi
if [[ -f $doc/changelog.gz ]]; then
  gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
  latest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1) || true
  [[ $latest == "$version" ]] || { echo "the changelog's latest version is '$latest', not $version"; status=1; }
fi
while IFS= read -r -d '' gz; do
  # Bytes 3 to 7 of the header: the flags (8 says a name follows) and the time.
  header=$(od -An -tu1 -j3 -N5 "$gz" | tr -s ' ')
  if [[ $header != " 0 0 0 0 0" ]]; then
    echo "${gz#"$tree"} has a name or time stamp in its header:$header"; status=1
  fi
done < <(find "$tree" -name '*.gz' -print0)

(( status == 0 )) && echo "$(basename "$deb"): $# programs, $(($# + 1)) manual pages and 2 documents, fields as set"
exit "$status"
