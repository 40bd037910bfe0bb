# cmake -DIN=FILE -DOUT=FILE [-DGROFF=GROFF] -P windows-text.cmake: writes
# into OUT the text of IN, or with GROFF the manual page IN as groff lays it
# out for an 80-column terminal in plain ASCII (no overstriking for bold or
# underline), with CR LF line ends, for Notepad.
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-bcou -rLL=78n -ww ${IN}
                  OUTPUT_VARIABLE text ERROR_VARIABLE complaints COMMAND_ERROR_IS_FATAL ANY)
  if(complaints)
    message(FATAL_ERROR "groff on ${IN}: ${complaints}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
