# The target windows_zip, in a Windows cross-build (make windows, through the toolchain file
# cmake/mingw-w64-x86_64.cmake): the zip a Windows player downloads, one folder with the game,
# its manual as a page to open with a double-click, and the README and licence with Windows'
# line ends. quorvane.exe needs no DLL but Windows' own, as the C++ and GCC runtimes are
# linked into it, with parts of MinGW-w64's, whose notices LICENSE.txt gives after the game's
# licence; it is stripped, and carries the game's icon and version for Explorer to show. No
# link time goes into its header, so the same source gives the same bytes. doc/windows.md
# says more.
include(cmake/ReleaseZip.cmake)
include(cmake/Notices.cmake)

enable_language(RC)
target_link_options(quorvane PRIVATE -static -s LINKER:--no-insert-timestamp)

# The icon in every size Windows shows, drawn from the same picture as the menu's icon:
# the small ones as bitmaps, the large ones as PNG, as Windows keeps them.
set(icon ${CMAKE_CURRENT_BINARY_DIR}/quorvane.ico)
set(icon_arguments "")
set(icon_images "")
foreach(size 16 24 32 48 64 128 256)
  set(image ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
  add_custom_command(
    OUTPUT ${image}
    COMMAND rsvg-convert -w ${size} -h ${size} -o ${image}
            ${CMAKE_CURRENT_SOURCE_DIR}/data/quorvane.svg
    DEPENDS data/quorvane.svg
    VERBATIM)
  list(APPEND icon_images ${image})
  if(size GREATER 48)
    list(APPEND icon_arguments --raw=${image})
  else()
    list(APPEND icon_arguments ${image})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${icon}
  COMMAND icotool --create --output=${icon} ${icon_arguments}
  DEPENDS ${icon_images}
  VERBATIM)
set(resources ${CMAKE_CURRENT_BINARY_DIR}/quorvane.rc)
configure_file(data/quorvane.rc.in ${resources} @ONLY)
set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(quorvane PRIVATE ${resources})

set(manual_html ${CMAKE_CURRENT_BINARY_DIR}/quorvane.html)
add_custom_command(
  OUTPUT ${manual_html}
  COMMAND mandoc -man -Thtml -Wstop ${man_page} > ${manual_html}
  DEPENDS ${man_page}
  VERBATIM)
# A README of the player's own, and the licence, copied as it is, then the notices of what
# the game is linked with. Windows' Notepad has read LF alone only since 2018; the player's
# editor may be older.
set(QUORVANE_WINDOWS_TITLE "Quorvane ${PROJECT_VERSION} for Windows")
string(LENGTH "${QUORVANE_WINDOWS_TITLE}" title_length)
string(REPEAT "=" ${title_length} QUORVANE_WINDOWS_TITLE_RULE)
configure_file(doc/README.windows.in README.txt @ONLY NEWLINE_STYLE CRLF)
linked_notices(quorvane quorvane.exe ${CMAKE_CURRENT_BINARY_DIR}/notices.txt)
add_custom_command(
  OUTPUT LICENSE.txt
  COMMAND sed -e "s/$/\\r/" ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE notices.txt > LICENSE.txt
  DEPENDS LICENSE ${CMAKE_CURRENT_BINARY_DIR}/notices.txt
  VERBATIM)

# The game first, the one member that runs.
# cmake-format: off
release_zip(windows_zip ${windows_zip_name} MEMBERS
  quorvane.exe $<TARGET_FILE:quorvane>
  quorvane.html ${manual_html}
  README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
  EXECUTABLES quorvane.exe)
# cmake-format: on
