# make lint and make format, in a native build of the tests: every language the project is
# written in, checked by its linter and its formatter, or formatted (tools/lint.sh says
# which tool for which). ESLint and Prettier come from npm, as web/package-lock.json pins
# them, into this folder.
# clang-tidy lints each C++ source as each build compiles it: this folder, and the folders of
# make test-windows and make test-web, which compile the game's tests for a zip's game, with
# the runner that starts it and the zip's own tests. make lint configures those afresh, in
# lint-tests-windows and lint-tests-web here, for their compile commands alone
# (QUORVANE_LINT_ONLY): no zip is needed, and nothing there is built.
include(cmake/Npm.cmake)
set(lint_npm_folder ${CMAKE_CURRENT_BINARY_DIR}/npm)
npm_packages(${lint_npm_folder} lint_npm_installed TOOLS)

set(configure_for_lint
    ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_SOURCE_DIR} -G ${CMAKE_GENERATOR} --log-level=WARNING
    -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DQUORVANE_LINT_ONLY=ON)
set(lint_builds ${CMAKE_CURRENT_BINARY_DIR})
set(lint_configures "")
foreach(zip IN ITEMS windows web)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/lint-tests-${zip})
  string(TOUPPER ${zip} setting)
  list(APPEND lint_configures COMMAND ${CMAKE_COMMAND} -E rm -rf ${folder})
  list(APPEND lint_configures COMMAND ${configure_for_lint} -B ${folder}
       -DQUORVANE_TEST_${setting}_BUILD=${folder})
  list(APPEND lint_builds ${folder})
endforeach()

set(lint_tool ${CMAKE_COMMAND} -E env NODE_PATH=${lint_npm_folder}/node_modules
              ${CMAKE_CURRENT_SOURCE_DIR}/tools/lint.sh)
add_custom_target(
  lint
  ${lint_configures}
  COMMAND ${lint_tool} lint ${lint_builds}
  DEPENDS ${lint_npm_installed}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  USES_TERMINAL VERBATIM)
add_custom_target(
  format
  COMMAND ${lint_tool} format
  DEPENDS ${lint_npm_installed}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  USES_TERMINAL VERBATIM)
