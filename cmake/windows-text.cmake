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
  set(windows [[
.nr windows 1
.de1 PT
.  tl '\\*[an-title]'\\*[an-extra3]'\\*[an-title]'
..
.de1 BT
.  tl '\\*[an-extra2]'\\*[an-extra1]'\\*[an-title]'
..
]])
  # The man macros proper (an-old; -man would load them only at .TH, over
  # these header and footer).
  file(WRITE ${OUT}.roff "${windows}${page}")
  execute_process(COMMAND ${GROFF} -man-old -Tascii -P-bcou -rLL=78n -ww ${OUT}.roff
                  OUTPUT_VARIABLE text ERROR_VARIABLE complaints COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${OUT}.roff)
  if(complaints)
    message(FATAL_ERROR "groff on ${IN}: ${complaints}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
