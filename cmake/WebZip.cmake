# The target web_zip, in a WebAssembly cross-build (make web, through the toolchain file
# cmake/wasi-wasm32.cmake): the zip of the page that plays the game in a browser, one folder
# to open from its own index.html or to put on any static host. The game is the same
# program, its blocking reads made resumable by binaryen's asyncify, so that the page can
# answer them as the player types; web/host.js runs it, bundled by esbuild with the WASI
# shim from npm into one classic script, as a page opened from its file may load no module.
# Everything the folder holds is made here, and packed by release_zip() in a fixed order with
# fixed times, so the same source gives the same zip bytes.
include(cmake/ReleaseZip.cmake)
find_program(WASM_OPT wasm-opt REQUIRED)
find_program(NODE node REQUIRED)
find_program(NPM npm REQUIRED)
find_program(MANDOC mandoc REQUIRED)

# The page's JavaScript packages, in this folder.
include(cmake/Npm.cmake)
set(npm_folder ${CMAKE_CURRENT_BINARY_DIR}/npm)
npm_packages(${npm_folder} npm_installed)

# web_program(TARGET SCRIPT): the program TARGET built as a classic script for the host, its
# one waiting import, fd_read, made able to unwind and wind back the program's stack.
function(web_program target script)
  add_custom_command(OUTPUT ${target}.async.wasm
    COMMAND ${WASM_OPT} $<TARGET_FILE:${target}> --asyncify
      --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read -Oz --strip-target-features
      -o ${target}.async.wasm
    DEPENDS ${target} VERBATIM)
  add_custom_command(OUTPUT ${script}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/wasm-script.sh ${target}.async.wasm ${script}
    DEPENDS ${target}.async.wasm tools/wasm-script.sh VERBATIM)
endfunction()

# What is made here goes to page/; the zip's own command gathers it, with the files copied
# as they are, into the folder it packs.
set(page ${CMAKE_CURRENT_BINARY_DIR}/page)
web_program(quorvane ${page}/quorvane-game.js)

add_custom_command(OUTPUT ${page}/quorvane-host.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${npm_folder}/node_modules
    ${NODE} ${npm_folder}/node_modules/esbuild/bin/esbuild
    ${CMAKE_CURRENT_SOURCE_DIR}/web/host.js --bundle --format=iife --platform=neutral
    --target=es2020 --minify --legal-comments=none --log-level=warning
    "--banner:js=/*! Quorvane's host; includes @bjorn3/browser_wasi_shim (MIT OR Apache-2.0). */"
    --outfile=${page}/quorvane-host.js
  DEPENDS web/host.js ${npm_installed}
  COMMENT "Bundling web/host.js"
  VERBATIM)
configure_file(web/index.html.in ${page}/index.html @ONLY)
# The manual page as HTML, in the page's own style, in English as a screen reader should
# read it, with the page's icon (a page that names none has the browser ask the server's root
# for one, outside the folder), and a way back to the game at its top.
set(manual_icon [[<link rel="icon" href="quorvane.svg" type="image/svg+xml"/>]])
set(manual_way_back
  [[<nav class="manual-nav" aria-label="Quorvane"><a href="index.html">Play Quorvane</a></nav>]])
add_custom_command(OUTPUT ${page}/quorvane.html
  COMMAND ${MANDOC} -man -Thtml -Wstop -Ostyle=quorvane.css ${man_page} > manual.html
  COMMAND sed -e "s|^<html>$|<html lang=\"en\">|" -e "/^  <link rel=\"stylesheet\"/i\\  ${manual_icon}"
    -e "/^<body>$/a\\${manual_way_back}" manual.html > ${page}/quorvane.html
  DEPENDS ${man_page} VERBATIM)
# The licence, then the notices of what the game is linked with (parts of wasi-libc), then
# that of the WASI shim that quorvane-host.js bundles: each licence asks to go with every copy.
include(cmake/Notices.cmake)
linked_notices(quorvane quorvane-game.js ${CMAKE_CURRENT_BINARY_DIR}/notices.txt)
set(shim_licence ${npm_folder}/node_modules/@bjorn3/browser_wasi_shim/LICENSE-MIT)
add_custom_command(OUTPUT ${page}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E cat ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
    ${CMAKE_CURRENT_BINARY_DIR}/notices.txt ${CMAKE_CURRENT_SOURCE_DIR}/web/bundled-licence.txt
    ${shim_licence} > ${page}/LICENSE.txt
  DEPENDS LICENSE ${CMAKE_CURRENT_BINARY_DIR}/notices.txt web/bundled-licence.txt
    ${npm_installed}
  VERBATIM)
# The page first, then what it loads and the manual; the script, the stylesheet and the icon
# as they are, the rest made above.
release_zip(web_zip ${web_zip_name} MEMBERS
  index.html ${page}/index.html
  quorvane.js ${CMAKE_CURRENT_SOURCE_DIR}/web/console.js
  quorvane-host.js ${page}/quorvane-host.js
  quorvane-game.js ${page}/quorvane-game.js
  quorvane.css ${CMAKE_CURRENT_SOURCE_DIR}/web/quorvane.css
  quorvane.svg ${CMAKE_CURRENT_SOURCE_DIR}/data/quorvane.svg
  quorvane.html ${page}/quorvane.html
  LICENSE.txt ${page}/LICENSE.txt)
