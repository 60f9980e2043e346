# The release a player downloads, target release-zip: DURODIVAVU_DIST_DIR/durodivavu-<version>-win32.zip
# holding one folder of that name with the stripped programs and readme.txt, and its SHA-256 sum
# beside it. Included after the programs' folders, whose targets it packages.
set(DURODIVAVU_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist CACHE PATH "Where the release zip is written")

set(release_programs durodivavu durodivavu-cli)
set(release_program_files "")
foreach(program ${release_programs})
  list(APPEND release_program_files "$<TARGET_FILE:${program}>")
endforeach()

add_custom_target(release-zip
  COMMAND ${CMAKE_COMMAND}
          -DNAME=durodivavu-${DURODIVAVU_VERSION}-win32
          "-DPROGRAMS=$<JOIN:${release_program_files},|>"
          -DREADME=${PROJECT_SOURCE_DIR}/docs/readme.txt
          -DSTRIP=${CMAKE_STRIP}
          -DSTAGE_DIR=${CMAKE_BINARY_DIR}/release-stage
          -DDIST_DIR=${DURODIVAVU_DIST_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/write_release_zip.cmake
  DEPENDS ${release_programs}
  VERBATIM)
