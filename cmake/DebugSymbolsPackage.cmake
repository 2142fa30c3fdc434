# Run by cpack once it has packed the game (CPACK_POST_BUILD_SCRIPTS, with QUORVANE_DEBIAN):
# the game's debug symbols' package beside it, as debhelper makes one (dh_strip, dh_gencontrol,
# dh_builddeb): PACKAGE-dbgsym_VERSION_ARCH.ddeb, whose debug file lies below
# /usr/lib/debug/.build-id, named by the game's build ID, where gdb and debuginfod look for
# it, and whose documentation folder is a link to the game's. Every time in it is
# SOURCE_DATE_EPOCH's, which cpack_times.cmake sets, so it is the same bytes whenever and
# wherever it is packed, as the game's package is.
set(package ${CPACK_PACKAGE_NAME})
set(name ${package}-dbgsym)
set(version ${CPACK_PACKAGE_VERSION})
set(arch ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
cmake_path(GET CPACK_QUORVANE_DEBUG_FILE PARENT_PATH build)

# In the C locale, as readelf words its notes in the packager's language. It complains of a
# debug file's program interpreter, which (as every section that only the program needs) is
# left empty there, though it reads the notes.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CPACK_QUORVANE_READELF} -n ${CPACK_QUORVANE_DEBUG_FILE}
  OUTPUT_VARIABLE notes ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${CPACK_QUORVANE_DEBUG_FILE} has no build ID to name it by")
endif()
set(build_id ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
set(debug_file usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)

set(root ${build}/dbgsym)
file(REMOVE_RECURSE ${root})
cmake_path(GET debug_file PARENT_PATH debug_folder)
file(MAKE_DIRECTORY ${root}/DEBIAN ${root}/${debug_folder} ${root}/usr/share/doc)
file(COPY_FILE ${CPACK_QUORVANE_DEBUG_FILE} ${root}/${debug_file})

# Installed-Size as dpkg-gencontrol counts it: a KiB for each started KiB of a file, and one
# for each of the seven folders and the link.
file(SIZE ${root}/${debug_file} size)
math(EXPR installed_size "(${size} + 1023) / 1024 + 8")
file(MD5 ${root}/${debug_file} md5)
file(WRITE ${root}/DEBIAN/md5sums "${md5}  ${debug_file}\n")
file(
  WRITE ${root}/DEBIAN/control
  "\
Package: ${name}
Source: ${package}
Version: ${version}
Auto-Built-Package: debug-symbols
Architecture: ${arch}
Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
Installed-Size: ${installed_size}
Depends: ${package} (= ${version})
Section: debug
Priority: optional
Description: debug symbols for ${package}
Build-Ids: ${build_id}
")

file(CHMOD_RECURSE ${root} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
     WORLD_EXECUTE)
file(CREATE_LINK ${package} ${root}/usr/share/doc/${name} SYMBOLIC)
execute_process(COMMAND find ${root} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                        COMMAND_ERROR_IS_FATAL ANY)
set(ddeb ${build}/${name}_${version}_${arch}.ddeb)
execute_process(COMMAND dpkg-deb --root-owner-group --build ${root} ${ddeb}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Package: ${ddeb} generated.")
