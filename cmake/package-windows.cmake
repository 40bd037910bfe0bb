# `make package-windows`: a zip of the programs for Windows, to unpack
# anywhere and run from a console. Its one folder, named for the suite alone
# (README.txt's paths are those of C:\consolesuite, whatever the version), holds
#   the six programs, stripped: numrep.exe ...;
#   a page for each and for the suite, numrep.txt ... consolesuite.txt, the
#   manual pages laid out as text for a reader without man, with the examples
#   typed at Command Prompt (cmake/windows-text.cmake);
#   LICENSE.txt, and README.txt on running the programs from a console;
# the texts with Windows' CR LF line ends, so that Notepad opens them. The
# members have one time stamp and a fixed order (cmake/windows-zip.cmake),
# so that the same sources give the same bytes wherever they are built.
find_program(GROFF groff)
find_program(ZIP zip)
if(NOT GROFF OR NOT ZIP)
  message(STATUS "The Windows zip needs groff and zip (Debian packages groff-base and zip)")
  return()
endif()
set(PACKAGE_WINDOWS_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
set(stage ${CMAKE_BINARY_DIR}/zip/${PROJECT_NAME})
file(MAKE_DIRECTORY ${stage})
set(members)
set(text_members)
set(executables)
foreach(program IN LISTS PROGRAMS)
  list(APPEND members ${program}.exe)
  list(APPEND executables $<TARGET_FILE:${program}>)
endforeach()

# text_member(NAME SOURCE [GROFF]): the member NAME is the text of SOURCE,
# or with GROFF the manual page SOURCE laid out, with CR LF line ends.
function(text_member name source)
  add_custom_command(OUTPUT ${stage}/${name}
    COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${stage}/${name} -DGROFF=${ARGN}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/windows-text.cmake VERBATIM)
  set(members ${members} ${name} PARENT_SCOPE)
  set(text_members ${text_members} ${stage}/${name} PARENT_SCOPE)
endfunction()

foreach(program IN LISTS PROGRAMS)
  text_member(${program}.txt ${CMAKE_BINARY_DIR}/man/${program}.1 ${GROFF})
endforeach()
text_member(${PROJECT_NAME}.txt ${CMAKE_BINARY_DIR}/man/${PROJECT_NAME}.7 ${GROFF})
text_member(LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(windows/README.txt windows/README.txt @ONLY)
text_member(README.txt ${CMAKE_BINARY_DIR}/windows/README.txt)

list(SORT members)
set(zip ${CMAKE_BINARY_DIR}/${PACKAGE_WINDOWS_NAME}.zip)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP} -DSTRIP=${CMAKE_STRIP} -DARCHIVE=${zip} -DFOLDER=${stage}
          "-DMEMBERS=${members}" "-DPROGRAMS=${executables}" -DCHANGELOG=${PROJECT_SOURCE_DIR}/CHANGELOG
          -P ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
  DEPENDS ${PROGRAMS} ${text_members} ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake VERBATIM)
add_custom_target(package-windows DEPENDS ${zip})
