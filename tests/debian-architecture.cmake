# cmake -P tests/debian-architecture.cmake: debian_architecture's answer
# for each GNU system type below, which must be the same whether
# dpkg-architecture is on the PATH or not (run it both ways), and whatever
# the environment holds: dpkg-buildpackage exports DEB_HOST_ARCH and its
# siblings, for this machine or the one a cross build is for, so where
# dpkg-architecture is found the rows are checked once more with those of a
# build for mips64el, which no row names.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/debian-architecture.cmake)
set(rows
  "x86_64-linux-gnu         amd64"
  "x86_64-pc-linux-gnu      amd64"
  "x86_64-linux-gnux32      x32"
  "i686-linux-gnu           i386"
  "aarch64-linux-gnu        arm64"
  "arm-linux-gnueabihf      armhf"
  "arm-linux-gnueabi        armel"
  "s390x-linux-gnu          s390x"
  "powerpc64le-linux-gnu    ppc64el"
  "riscv64-linux-gnu        riscv64"
  "x86_64-pc-linux-musl     musl-linux-amd64"
  "x86_64-apple-darwin      darwin-amd64"
  "aarch64-apple-darwin23   darwin-arm64"
  "amd64-unknown-freebsd13  freebsd-amd64"
  "x86_64-unknown-netbsd    netbsd-amd64"
  "x86_64-w64-mingw32       windows-amd64"
  "i686-w64-mingw32         windows-i386")
find_program(DPKG_ARCHITECTURE dpkg-architecture)
message(STATUS "dpkg-architecture: ${DPKG_ARCHITECTURE}")

# check_rows(WHERE): fails, naming WHERE, on each row answered otherwise.
function(check_rows where)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^ ]+) +([^ ]+)$" row "${row}")
    debian_architecture(${CMAKE_MATCH_1} architecture)
    if(NOT architecture STREQUAL CMAKE_MATCH_2)
      message(SEND_ERROR "${CMAKE_MATCH_1}: ${architecture}, not ${CMAKE_MATCH_2}${where}")
    endif()
  endforeach()
endfunction()

check_rows("")
if(DPKG_ARCHITECTURE)
  execute_process(COMMAND ${DPKG_ARCHITECTURE} -f -a mips64el -l
                  OUTPUT_VARIABLE exported ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DEB_[A-Z_]+=[^\n]*" exported "${exported}")
  foreach(variable IN LISTS exported)
    string(REGEX MATCH "^([^=]+)=(.*)$" variable "${variable}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endforeach()
  check_rows(" (with DEB_HOST_ARCH=$ENV{DEB_HOST_ARCH} and its siblings in the environment)")
endif()
