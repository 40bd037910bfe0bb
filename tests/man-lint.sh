#!/usr/bin/env bash
# man-lint.sh PAGE [SECTION...]
# Fails unless the man(7) page PAGE formats with groff without a single
# diagnostic, both for the default device and for a UTF-8 terminal, and has
# the sections NAME, SYNOPSIS, DESCRIPTION, EXIT STATUS and EXAMPLES plus any
# SECTION named.
set -euo pipefail
page=$1; shift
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
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "$@"; do
  if ! grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$page"; then
    echo "$page has no $section section"; status=1
  fi
done
exit "$status"
