# Run by the release-zip target (cmake -P): stages stripped copies of PROGRAMS (separated by |)
# and README as readme.txt in a folder NAME, zips that folder into DIST_DIR/NAME.zip with CMake's
# own archive support, and writes NAME.zip.sha256 in the format `sha256sum -c` reads.
foreach(var NAME PROGRAMS README STRIP STAGE_DIR DIST_DIR)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "write_release_zip: ${var} not given")
  endif()
endforeach()
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")

set(folder ${STAGE_DIR}/${NAME})
set(zip ${DIST_DIR}/${NAME}.zip)
file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${folder} ${DIST_DIR})
file(REMOVE ${zip} ${zip}.sha256)

foreach(program ${PROGRAMS})
  get_filename_component(file_name ${program} NAME)
  execute_process(COMMAND ${STRIP} --strip-all -o ${folder}/${file_name} ${program} RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "write_release_zip: ${STRIP} failed on ${program}")
  endif()
  file(SIZE ${program} built_size)
  file(SIZE ${folder}/${file_name} stripped_size)
  message(STATUS "${file_name}: ${built_size} bytes as built, ${stripped_size} bytes stripped")
endforeach()
# As it is in the repository, byte for byte.
configure_file(${README} ${folder}/readme.txt COPYONLY)

execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${NAME}
                WORKING_DIRECTORY ${STAGE_DIR} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "write_release_zip: could not write ${zip}")
endif()
file(SHA256 ${zip} sum)
file(WRITE ${zip}.sha256 "${sum}  ${NAME}.zip\n")
file(SIZE ${zip} zip_size)
message(STATUS "${zip}: ${zip_size} bytes; SHA-256 in ${NAME}.zip.sha256")
