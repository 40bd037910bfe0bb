# Cross-building for Windows with Debian's MinGW-w64 compilers, for the
# processor that toolchain-mingw-w64-x86_64.cmake (64-bit, package
# g++-mingw-w64-x86-64-win32, or -posix) or toolchain-mingw-w64-i686.cmake
# (32-bit, g++-mingw-w64-i686-win32, or -posix) sets as mingw_processor.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${mingw_processor})
# The compilers Debian installs as the triplet's own name (those of Win32
# threads, unless the alternatives say otherwise); the programs start no
# thread, so those of POSIX threads build the same programs. A builder takes
# those, or any other, by naming it when first configuring:
#   -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix
set(mingw_triplet ${mingw_processor}-w64-mingw32)
if(NOT CMAKE_C_COMPILER)
  set(CMAKE_C_COMPILER ${mingw_triplet}-gcc)
endif()
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++)
endif()
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
