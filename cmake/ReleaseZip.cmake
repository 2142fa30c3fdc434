# release_zip(TARGET NAME MEMBERS member file... [EXECUTABLES member...]): the target TARGET,
# part of all, packs NAME.zip in this build folder, of one folder, NAME, staged here. Each
# member (a path in that folder, one to a line) is a copy of the file (a full path) named
# after it, in the order given. Each is 0644, or 0755 among the EXECUTABLES, with the
# release's time, which zip writes as the local time: TZ says which. -X leaves out the owner
# and the other times, -D the folders' own entries. So the same source gives the same zip
# bytes from any folder, under any umask, at any time.
include_guard(GLOBAL)
include(cmake/ReleaseTime.cmake)

function(release_zip target name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "MEMBERS;EXECUTABLES")
  release_time(+%s epoch)
  set(copies "")
  set(files "")
  set(paths "")
  while(arg_MEMBERS)
    list(POP_FRONT arg_MEMBERS member file)
    if(NOT file)
      message(FATAL_ERROR "${name}.zip: ${member} is made from no file")
    endif()
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${file} ${name}/${member})
    list(APPEND files ${file})
    list(APPEND paths ${name}/${member})
  endwhile()
  set(executable_modes "")
  if(arg_EXECUTABLES)
    list(TRANSFORM arg_EXECUTABLES PREPEND ${name}/)
    set(executable_modes COMMAND chmod 0755 ${arg_EXECUTABLES})
  endif()
  # The lists of commands keep lines of their own, which cmake-format would join to the
  # command before each.
  # cmake-format: off
  add_custom_command(OUTPUT ${name}.zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${name} ${name}.zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${name}
    ${copies}
    COMMAND chmod 0644 ${paths}
    ${executable_modes}
    COMMAND touch -d @${epoch} ${paths}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 zip -X -D -9 -q ${name}.zip ${paths}
    DEPENDS ${files}
    COMMENT "Packing ${CMAKE_CURRENT_BINARY_DIR}/${name}.zip"
    VERBATIM)
  # cmake-format: on
  add_custom_target(${target} ALL DEPENDS ${name}.zip)
endfunction()
