#!/usr/bin/env bash
# man-lint.sh PAGE VERSION [SECTION...]
# Fails unless the man(7) page PAGE formats with groff without a single
# diagnostic, both for the default device and for a UTF-8 terminal, carries
# "consolesuite VERSION" in its footer, and has the sections every page of its
# kind has plus any SECTION named: a command's page (section 1) NAME,
# SYNOPSIS, DESCRIPTION, OPTIONS, EXIT STATUS, EXAMPLES, SEE ALSO and BUGS;
# any other page NAME, DESCRIPTION, SEE ALSO and BUGS; and it must keep every
# word whole when man shows it at any of several widths.
set -euo pipefail
page=$1 version=$2; shift 2
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is missing: \`make deps\` installs it (Debian package groff-base)"
  exit 1
fi
status=0
for device in ps utf8; do
  if ! output=$(LC_ALL=C groff -man -ww -z -T "$device" "$page" 2>&1); then
    echo "groff -T $device exited non-zero on $page"; status=1
  fi
  if [[ -n $output ]]; then
    echo "groff -T $device warned on $page:"; printf '%s\n' "$output"; status=1
  fi
done
# .TH TITLE SECTION DATE SOURCE MANUAL: the source, shown in the footer, is
# the suite and its version.
title=$(grep -m1 '^\.TH ' "$page" || true)
if [[ $title != *" \"consolesuite $version\" "* ]]; then
  echo "$page: the footer does not carry \"consolesuite $version\": $title"; status=1
fi
read -r _ _ manual_section _ <<<"$title"
if [[ $manual_section == 1 ]]; then
  sections=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES "SEE ALSO" BUGS)
else
  sections=(NAME DESCRIPTION "SEE ALSO" BUGS)
fi
for section in "${sections[@]}" "$@"; do
  if ! grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page"; then
    echo "$page has no $section section"; status=1
  fi
done
# Each word and address stays whole at every width a terminal may have: the
# words of the text (all but the header and footer lines, which groff cuts
# short on a narrow terminal) are the same as on a very wide one, none
# hyphenated or split.
words() {
  LC_ALL=C.UTF-8 MANWIDTH=$1 man -l "$page" 2>/dev/null </dev/null | sed '1d;$d' | tr -s ' \n' '\n\n'
}
wide=$(words 400)
for width in 40 60 72 80 100; do
  if ! split=$(diff <(printf '%s\n' "$wide") <(words "$width")); then
    echo "$page at $width columns splits words (< whole, > as shown):"; printf '%s\n' "$split" | head -8
    status=1
  fi
done
exit "$status"
