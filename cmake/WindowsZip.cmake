# The target windows_zip, in a Windows cross-build (make windows, through the toolchain file
# cmake/mingw-w64-x86_64.cmake): the zip a Windows player downloads, one folder with the game,
# its manual as a page to open with a double-click, and the README and licence with Windows'
# line ends. quorvane.exe needs no DLL but Windows' own, as the C++ and GCC runtimes are
# linked into it; it is stripped, and carries the game's icon and version for Explorer to
# show. No link time goes into its header, so the same source gives the same bytes.
include(cmake/ReleaseTime.cmake)
release_time(+%s QUORVANE_RELEASE_EPOCH)

enable_language(RC)
target_link_options(quorvane PRIVATE -static -s LINKER:--no-insert-timestamp)

# The icon in every size Windows shows, drawn from the same picture as the menu's icon:
# the small ones as bitmaps, the large ones as PNG, as Windows keeps them.
set(icon ${CMAKE_CURRENT_BINARY_DIR}/quorvane.ico)
set(icon_arguments "")
set(icon_images "")
foreach(size 16 24 32 48 64 128 256)
  set(image ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${image}
    COMMAND rsvg-convert -w ${size} -h ${size} -o ${image}
      ${CMAKE_CURRENT_SOURCE_DIR}/data/quorvane.svg
    DEPENDS data/quorvane.svg VERBATIM)
  list(APPEND icon_images ${image})
  if(size GREATER 48)
    list(APPEND icon_arguments --raw=${image})
  else()
    list(APPEND icon_arguments ${image})
  endif()
endforeach()
add_custom_command(OUTPUT ${icon}
  COMMAND icotool --create --output=${icon} ${icon_arguments}
  DEPENDS ${icon_images} VERBATIM)
set(resources ${CMAKE_CURRENT_BINARY_DIR}/quorvane.rc)
configure_file(data/quorvane.rc.in ${resources} @ONLY)
set_source_files_properties(${resources} PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(quorvane PRIVATE ${resources})

set(manual_html ${CMAKE_CURRENT_BINARY_DIR}/quorvane.html)
add_custom_command(OUTPUT ${manual_html}
  COMMAND mandoc -man -Thtml -Wstop ${man_page} > ${manual_html}
  DEPENDS ${man_page} VERBATIM)
# A README of the player's own, and the licence, copied as it is. Windows' Notepad has read
# LF alone only since 2018; the player's editor may be older.
set(windows_texts ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(QUORVANE_WINDOWS_TITLE "Quorvane ${PROJECT_VERSION} for Windows")
string(LENGTH "${QUORVANE_WINDOWS_TITLE}" title_length)
string(REPEAT "=" ${title_length} QUORVANE_WINDOWS_TITLE_RULE)
configure_file(doc/README.windows.in README.txt @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT LICENSE.txt
  COMMAND sed -e "s/$/\\r/" ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE > LICENSE.txt
  DEPENDS LICENSE VERBATIM)

# Members in a fixed order, each with fixed permissions and the release's time, which zip
# writes as the local time: TZ says which. -X leaves out the owner and the other times,
# -D the folder's own entry.
set(zip_members $<TARGET_FILE:quorvane> ${manual_html} ${windows_texts})
set(stage ${CMAKE_CURRENT_BINARY_DIR}/${windows_zip_name})
set(staged quorvane.exe quorvane.html README.txt LICENSE.txt)
list(TRANSFORM staged PREPEND ${windows_zip_name}/ OUTPUT_VARIABLE zip_paths)
add_custom_command(OUTPUT ${windows_zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${windows_zip_name}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${zip_members} ${stage}
  COMMAND chmod 0644 ${zip_paths}
  COMMAND chmod 0755 ${windows_zip_name}/quorvane.exe
  COMMAND touch -d @${QUORVANE_RELEASE_EPOCH} ${zip_paths}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 zip -X -D -9 -q ${windows_zip_name}.zip ${zip_paths}
  DEPENDS quorvane ${manual_html} ${windows_texts}
  COMMENT "Packing ${CMAKE_CURRENT_BINARY_DIR}/${windows_zip_name}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${windows_zip_name}.zip)
