# cmake -DZIP=ZIP -DSTRIP=STRIP -DARCHIVE=FILE -DFOLDER=FOLDER -DMEMBERS=NAME...
#       -DPROGRAMS=FILE... -DCHANGELOG=FILE -P windows-zip.cmake
# Puts the PROGRAMS into FOLDER, stripped, then writes ARCHIVE anew, holding
# FOLDER's MEMBERS in that order, all with the time of SOURCE_DATE_EPOCH (or
# else of CHANGELOG's newest entry), mode 644, no folder entries and no
# owners.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch)
  file(STRINGS ${CHANGELOG} trailer REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*  " "" date "${trailer}")
  execute_process(COMMAND date -d "${date}" +%s OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
# A zip holds times to two seconds, and zip rounds an odd one up: the time
# is taken to the second before, so that no member is later than the epoch.
math(EXPR epoch "${epoch} - ${epoch} % 2")
# strip writes that time into each program's header, as the linker would.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${STRIP} --strip-all -o ${FOLDER}/${name} ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

get_filename_component(parent ${FOLDER} DIRECTORY)
get_filename_component(folder ${FOLDER} NAME)
set(paths)
foreach(member IN LISTS MEMBERS)
  file(CHMOD ${FOLDER}/${member} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND paths ${folder}/${member})
endforeach()
# zip takes the time stamps as local time, hence the one time zone.
set(ENV{TZ} UTC)
execute_process(COMMAND touch -d @${epoch} ${paths} WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${ZIP} -X -D -q -9 ${ARCHIVE} ${paths} WORKING_DIRECTORY ${parent}
                COMMAND_ERROR_IS_FATAL ANY)
