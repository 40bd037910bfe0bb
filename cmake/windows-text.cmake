# cmake -DIN=FILE -DOUT=FILE [-DGROFF=GROFF] -P windows-text.cmake: writes
# into OUT the text of IN, or with GROFF the manual page IN as groff lays it
# out for an 80-column terminal in plain ASCII (no overstriking for bold or
# underline), with CR LF line ends, for Notepad.
#
# A page is laid out as a Windows user reads it, beside the programs and
# without man: the register `windows` is set, which makes a page's examples
# those typed at Command Prompt; each example's shell prompt is Command
# Prompt's; another page is named by its file (numrep.txt, not numrep(1));
# and the header and footer carry the page's title without its section.
if(GROFF)
  file(READ ${IN} page)
  string(REGEX REPLACE "(\n|\n\\.ie r windows |\n\\.el )\\$ \\\\f\\(CB" "\\1C:\\\\enumbers>\\\\f(CB"
         page "${page}")
  string(REGEX REPLACE "\n\\.BR ([a-z]+) \\([1-9]\\)" "\n.BR \\1 .txt" page "${page}")
  file(WRITE ${OUT}.roff ".nr windows 1\n${page}")
  execute_process(COMMAND ${GROFF} -man -Tascii -P-bcou -rLL=78n -ww ${OUT}.roff
                  OUTPUT_VARIABLE text ERROR_VARIABLE complaints COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${OUT}.roff)
  if(complaints)
    message(FATAL_ERROR "groff on ${IN}: ${complaints}")
  endif()
  # The header's and footer's TITLE(SECTION) loses its section, in place:
  # groff may load the man macros only at .TH, which draws the header at
  # once, so no page could redefine how they are drawn.
  string(REGEX MATCH "^\\.TH ([A-Z0-9]+) ([1-9])" title "${page}")
  if(NOT title)
    message(FATAL_ERROR "${IN} does not start with .TH TITLE SECTION")
  endif()
  set(title ${CMAKE_MATCH_1})
  set(section ${CMAKE_MATCH_2})
  string(REGEX REPLACE "(^|\n)${title}\\(${section}\\)" "\\1${title}   " text "${text}")
  string(REGEX REPLACE "  ${title}\\(${section}\\)\n" "     ${title}\n" text "${text}")
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
