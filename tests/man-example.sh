#!/usr/bin/env bash
# man-example.sh PAGE PROGRAM
# Renders the EXAMPLES section of the man(7) page PAGE as `man` shows it and
# as groff does, and runs what it shows: every block of the section is a
# session at a shell prompt in a fresh folder, where PROGRAM is the command
# of its name. A line "$ COMMAND" is run with bash; the lines under it are
# what the command prints, and the bold text at the end of such a line is
# what was typed there, with Enter (the terminal's echo). The command, fed
# what was typed and then the end of input, must end with status 0, say
# nothing on standard error and print those lines without the echo. A line
# "..." stands for any lines left out; blanks at the ends of lines, which a
# page cannot show, are not compared.
# A PAGE in Markdown (README.md) is read as it stands, its section the one
# headed "### PROGRAM", up to the next heading, its blocks indented by four.
set -euo pipefail
page=$1 program=$2
if [[ $page == *.md ]]; then
  renderers=(markdown) heading="### $(basename "$program")" section_end='^#' shown="as it stands"
else
  renderers=(man groff) heading=EXAMPLES section_end='^[^ ]' shown="in man and in groff"
fi
for tool in groff:groff-base man:man-db; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "${tool%%:*} is missing: \`make deps\` installs it (Debian package ${tool#*:})"
    exit 1
  fi
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/consolesuite-man-example.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
ln -s "$(realpath "$program")" "$scratch/bin/$(basename "$program")"

# split RENDERING FOLDER: writes each command of the section's blocks as
# FOLDER/B.C.command, what is typed as B.C.typed and what it prints as
# B.C.printed.0, B.C.printed.1, ... (the parts between "..." lines), for
# block B and command C, and the list of B.C in FOLDER/commands.
split() {
  LC_ALL=C awk -v folder="$2" -v heading="$heading" -v sectionEnd="$section_end" '
    # Bold text is drawn as a character, a backspace and the character again.
    function decode(line,    plain, i, c) {
      plain = ""; typedAt = 0
      for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (substr(line, i + 1, 1) == "\b") {
          if (c != "_" && typedAt == 0) typedAt = length(plain) + 1
          c = substr(line, i + 2, 1); i += 2
        }
        plain = plain c
      }
      return plain
    }
    function close_command() {
      if (command == "") return
      printf "%s", printed > (folder "/" id ".printed." part)
      close(folder "/" id ".printed." part)
      printf "%s", typed > (folder "/" id ".typed"); close(folder "/" id ".typed")
      command = ""
    }
    { line = decode($0) }
    line == heading { inSection = 1; next }
    inSection && line ~ sectionEnd { inSection = 0 }
    !inSection { next }
    # A block is a run of lines at the indent of its first command. A line of
    # a no-break space is empty in what the program writes: man squeezes runs
    # of truly empty lines into one.
    line ~ /^ *\$ / && !inBlock {
      inBlock = 1; block++; n = 0
      match(line, /^ */); indent = RLENGTH
    }
    # Empty lines belong to the block if it goes on after them; otherwise they
    # are the gap before the next paragraph.
    inBlock && line == "" { empty++; next }
    inBlock && substr(line, 1, indent) != sprintf("%" indent "s", "") { inBlock = 0 }
    !inBlock { close_command(); empty = 0; next }
    {
      for (; empty > 0; empty--) printed = printed "\n"
      line = substr(line, indent + 1); typedAt -= indent
      if (line == "\302\240") line = ""
    }
    substr(line, 1, 2) == "$ " {
      close_command()
      id = block "." ++n; command = substr(line, 3); part = 0; printed = ""; typed = ""
      printf "%s\n", command > (folder "/" id ".command"); close(folder "/" id ".command")
      print id > (folder "/commands")
      next
    }
    line == "..." {
      printf "%s", printed > (folder "/" id ".printed." part)
      close(folder "/" id ".printed." part)
      part++; printed = ""; next
    }
    typedAt > 0 { typed = typed substr(line, typedAt) "\n"; printed = printed substr(line, 1, typedAt - 1); next }
    { printed = printed line "\n" }
    END { close_command() }
  ' "$1"
}

# Blanks at line ends dropped, and a line end after the last line.
# Windows' programs (CONSOLESUITE_PROGRAMS_SYSTEM=Windows) end their lines
# with CR LF at the console: the CR is no part of what the page shows.
normal() {
  local crlf=0
  [[ ${CONSOLESUITE_PROGRAMS_SYSTEM:-} == Windows ]] && crlf=1
  LC_ALL=C awk -v crlf="$crlf" '{ if (crlf) sub(/\r$/, ""); sub(/[ \t]+$/, ""); print }' "$1"
}

# matches OUTPUT PRINTED...: OUTPUT is the first part, then the others in
# turn with anything between them, and ends with the last.
matches() {
  local rest=$1 first=$2; shift 2
  [[ $rest == "$first"* ]] || return 1
  rest=${rest:${#first}}
  (( $# == 0 )) && { [[ -z $rest ]]; return; }
  while (( $# > 1 )); do
    [[ $rest == *"$1"* ]] || return 1
    rest=${rest#*"$1"}; shift
  done
  [[ $rest == *"$1" ]]
}

status=0
commands=0
for renderer in "${renderers[@]}"; do
  folder=$scratch/$renderer
  mkdir "$folder"
  if [[ $renderer == markdown ]]; then
    cp "$page" "$folder/page"
  elif [[ $renderer == man ]]; then
    # Kept formatting shows the bold; man-db sets GROFF_NO_SGR itself.
    LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING=1 man -l "$page" >"$folder/page" 2>&1 </dev/null
  else
    LC_ALL=C.UTF-8 GROFF_NO_SGR=1 groff -man -Tutf8 "$page" >"$folder/page" 2>&1
  fi
  split "$folder/page" "$folder"
  if [[ ! -s $folder/commands ]]; then
    echo "$renderer: no \"\$ command\" in the $heading of $page"; status=1; continue
  fi
  while read -r id; do
    block=${id%%.*}
    mkdir -p "$folder/run$block"
    command=$(<"$folder/$id.command")
    run_status=0
    (cd "$folder/run$block" && PATH="$scratch/bin:$PATH" timeout 10 bash -c "$command") \
      <"$folder/$id.typed" >"$folder/$id.out" 2>"$folder/$id.err" || run_status=$?
    # The dot keeps the empty lines at the end through $(...).
    output=$(normal "$folder/$id.out"; echo .)
    output=${output%.}
    parts=()
    for file in "$folder/$id".printed.*; do
      part=$(normal "$file"; echo .)
      parts+=("${part%.}")
    done
    if (( run_status != 0 )) || [[ -s $folder/$id.err ]] || ! matches "$output" "${parts[@]}"; then
      echo "$renderer: \$ $command (typed: $(paste -sd'|' "$folder/$id.typed"))"
      (( run_status == 0 )) || echo "  exit status $run_status"
      [[ -s $folder/$id.err ]] && sed 's/^/  stderr: /' "$folder/$id.err"
      echo "  the page shows (<) and the program printed (>):"
      diff <(printf '%s' "${parts[0]}"; for p in "${parts[@]:1}"; do printf '...\n%s' "$p"; done) \
           <(printf '%s' "$output") | sed 's/^/  /' || true
      status=1
    fi
    [[ $renderer == "${renderers[0]}" ]] && commands=$((commands + 1))
  done <"$folder/commands"
done
(( status == 0 )) && echo "$page: its $commands example commands print what it shows, $shown"
exit "$status"
