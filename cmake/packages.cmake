# The packages of what the install rules put in place, in the formats the
# target system takes, each set up in a file of its own: for Linux a Debian
# package (`make package`) and an RPM package (`make rpm`), which hold the
# same files under /usr, with the same summary and description; for
# Windows a zip (`make package-windows`).
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "consolesuite maintainers")
set(CPACK_PACKAGE_CONTACT "consolesuite maintainers <maintainers@consolesuite.invalid>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "six console programs: number statistics, loan balance, kinetic energy")
set(CONSOLESUITE_DESCRIPTION
    "Six small, independent programs for a person at a text terminal:\n\
numrep writes a statistics report of the whole numbers in numrepin.txt,\n\
menustat answers a menu of figures about the numbers in random.txt,\n\
loanbal prints the balance still owed on a loan, kinergy computes kinetic\n\
energy, salestax prints a receipt with sales tax, and ticketcount turns an\n\
amount spent into a number of tickets.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders get the same modes whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# PACKAGE_FORMATS: the formats set up for this system, as CPack names them;
# `make package` builds the first.
set(PACKAGE_FORMATS)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(${CMAKE_CURRENT_LIST_DIR}/package-deb.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/package-rpm.cmake)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  include(${CMAKE_CURRENT_LIST_DIR}/package-windows.cmake)
else()
  message(STATUS "No package format is set up for ${CMAKE_SYSTEM_NAME}: "
                 "the programs install, but make no package")
endif()
if(PACKAGE_FORMATS)
  list(GET PACKAGE_FORMATS 0 CPACK_GENERATOR)
  include(CPack)
endif()
