# `make rpm`: the same files and words as an RPM package. Its time stamps
# come likewise from SOURCE_DATE_EPOCH (the build time, and every file's
# time clamped to it), and it holds no links under /usr/lib/.build-id, which
# the .deb does not have either. The folders of the manual's sections are
# the system's, not the package's.
list(APPEND PACKAGE_FORMATS RPM)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Text")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CONSOLESUITE_DESCRIPTION}")
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define _build_id_links none")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man)
foreach(section RANGE 1 8)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man/man${section})
endforeach()

# The licence is marked as one, the changelog as a document, so that
# rpm -qL and rpm -qd list them.
set(CPACK_RPM_PACKAGE_URL "https://consolesuite.invalid/")
set(CPACK_RPM_USER_FILELIST "%license /usr/share/doc/${PROJECT_NAME}/copyright"
                            "%doc /usr/share/doc/${PROJECT_NAME}/changelog.gz")

# The RPM's %changelog, made from CHANGELOG's entries, newest first as
# there. An entry
#   consolesuite (1.1.0) unstable; urgency=medium
#     * A change, its lines
#       indented.
#    -- Name <address>  Mon, 21 Dec 2026 18:00:00 +0000
# becomes
#   * Mon Dec 21 2026 Name <address> - 1.1.0-1
#   - A change, its lines
#     indented.
# with each % doubled, as rpmbuild would read it as a macro.
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG changelog)
string(REPLACE "%" "%%" changelog "${changelog}")
# One list item a line; the text's own semicolons and brackets, which would
# join or split items, stand aside meanwhile.
string(REPLACE ";" "<semicolon>" changelog "${changelog}")
string(REPLACE "[" "<open>" changelog "${changelog}")
string(REPLACE "]" "<close>" changelog "${changelog}")
string(REPLACE "\n" ";" changelog "${changelog}")
set(rpm_changelog)
set(separator)
foreach(line IN LISTS changelog)
  if(line MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
    set(entry_version ${CMAKE_MATCH_1})
    set(entry_lines)
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND entry_lines "- ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^    (.*)")
    string(APPEND entry_lines "  ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    string(APPEND rpm_changelog "${separator}* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} "
                                "${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${entry_version}-${CPACK_RPM_PACKAGE_RELEASE}\n"
                                "${entry_lines}")
    set(separator "\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" rpm_changelog "${rpm_changelog}")
string(REPLACE "<open>" "[" rpm_changelog "${rpm_changelog}")
string(REPLACE "<close>" "]" rpm_changelog "${rpm_changelog}")
file(WRITE ${CMAKE_BINARY_DIR}/rpm/changelog "${rpm_changelog}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_BINARY_DIR}/rpm/changelog)
