# debian_architecture(TRIPLET OUTPUT): sets OUTPUT to the Debian architecture
# of the machine that the GNU system type TRIPLET names: amd64 for
# x86_64-linux-gnu, darwin-arm64 for aarch64-apple-darwin23. dpkg-architecture
# answers where it is installed and knows TRIPLET; it is forced (-f) to answer
# for TRIPLET, as it would otherwise echo the DEB_HOST_ARCH of the environment,
# which dpkg-buildpackage exports. Elsewhere, or where it knows it not (no
# Debian architecture is a Windows one), the name is made the way Debian makes
# it: the system, but for GNU/Linux, then the processor by Debian's name for
# it; one that Debian has no name for keeps its own.
function(debian_architecture triplet output)
  find_program(DPKG_ARCHITECTURE dpkg-architecture)
  if(DPKG_ARCHITECTURE)
    execute_process(COMMAND ${DPKG_ARCHITECTURE} -f -t ${triplet} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND architecture)
      set(${output} ${architecture} PARENT_SCOPE)
      return()
    endif()
  endif()

  string(REGEX MATCH "^[^-]*" processor "${triplet}")
  if(processor MATCHES "^(i[3-6]86)$")
    set(processor i386)
  elseif(processor MATCHES "^(x86_64|amd64)$")
    set(processor amd64)
    if(triplet MATCHES "-gnux32$")
      set(processor x32)
    endif()
  elseif(processor STREQUAL "aarch64")
    set(processor arm64)
  elseif(processor MATCHES "^arm")
    set(processor armel)
    if(triplet MATCHES "hf$")
      set(processor armhf)
    endif()
  elseif(processor STREQUAL "powerpc64le")
    set(processor ppc64el)
  elseif(processor STREQUAL "loongarch64")
    set(processor loong64)
  endif()

  set(system)
  if(triplet MATCHES "-linux-musl")
    set(system musl-linux-)
  elseif(triplet MATCHES "-(darwin|freebsd|netbsd|openbsd)")
    set(system ${CMAKE_MATCH_1}-)
  elseif(triplet MATCHES "-(mingw32|windows)")
    set(system windows-)
  endif()
  set(${output} ${system}${processor} PARENT_SCOPE)
endfunction()
