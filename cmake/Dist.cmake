# make dist, in every build of the game: a source tarball of the committed tree. git archive
# gives each file the commit's time and gzip -n leaves out a time of its own, so the same
# commit always gives the same bytes. Only the project's own checkout is packed: never the
# repository around an unpacked tarball.
set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
find_package(Git QUIET)
set(checkout "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE checkout OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
file(REAL_PATH ${CMAKE_CURRENT_SOURCE_DIR} source_dir)
if(checkout STREQUAL source_dir)
  add_custom_target(
    dist
    COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_CURRENT_SOURCE_DIR} archive --format=tar
            --prefix=${dist_name}/ -o ${CMAKE_CURRENT_BINARY_DIR}/${dist_name}.tar HEAD
    COMMAND gzip -9nf ${dist_name}.tar
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    COMMENT "Packing the committed tree as ${CMAKE_CURRENT_BINARY_DIR}/${dist_name}.tar.gz"
    VERBATIM)
else()
  add_custom_target(
    dist
    COMMAND ${CMAKE_COMMAND} -E echo "make dist: ${source_dir} is not a git checkout of its own"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
