# `make package`: a Debian package of what the install rules put in place.
# Its time stamps come from SOURCE_DATE_EPOCH, which the Makefile sets.
list(APPEND PACKAGE_FORMATS DEB)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CONSOLESUITE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The package is labelled with the Debian architecture of the machine the
# programs are built for, found here rather than left to CPack, which would
# ask dpkg about this machine. Built for another machine, its dependencies
# are named without versions: dpkg-shlibdeps finds them in the target's own
# libraries from Debian, which a cross build keeps apart (its compiler brings
# libraries of its own).
include(${CMAKE_CURRENT_LIST_DIR}/debian-architecture.cmake)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                OUTPUT_VARIABLE target_triplet OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
debian_architecture(${target_triplet} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
