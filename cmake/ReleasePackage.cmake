# The release a player downloads, written into DURODIVAVU_DIST_DIR with its SHA-256 sum beside it:
# target release-zip in the win32 build (durodivavu-<version>-win32.zip: both Windows programs),
# target release-linux in the native build (durodivavu-<version>-linux-x86_64.tar.gz: the
# companion). Each holds one folder, durodivavu, with the stripped programs and readme.txt: the
# version is in the package's name alone, so that a newer package unpacked over an older one
# replaces the programs and keeps what the program keeps in its folder (adw.ini, the index files).
# Included after the programs' folders, whose targets it packages.
set(DURODIVAVU_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist CACHE PATH "Where the release packages are written")
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "Python 3 not found: no release package target")
  return()
endif()

if(WIN32)
  set(release_target release-zip)
  set(release_name durodivavu-${DURODIVAVU_VERSION}-win32)
  set(release_format zip)
  set(release_programs durodivavu durodivavu-cli)
else()
  set(release_target release-linux)
  set(release_name durodivavu-${DURODIVAVU_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(release_format tar.gz)
  set(release_programs durodivavu-cli)
endif()

set(release_folder durodivavu)

set(release_program_files "")
foreach(program ${release_programs})
  list(APPEND release_program_files "$<TARGET_FILE:${program}>")
endforeach()

# The entries' times come from SOURCE_DATE_EPOCH, else from the commit the source tree is at.
add_custom_target(${release_target}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/write_release_package.py
          --name ${release_name}
          --folder ${release_folder}
          --format ${release_format}
          --strip ${CMAKE_STRIP}
          --readme ${PROJECT_SOURCE_DIR}/docs/readme.txt
          --source-dir ${PROJECT_SOURCE_DIR}
          --stage-dir ${CMAKE_BINARY_DIR}/release-stage
          --dist-dir ${DURODIVAVU_DIST_DIR}
          ${release_program_files}
  DEPENDS ${release_programs}
  VERBATIM)
