# make lint and make format, in a native build of the tests: every language the project is
# written in, checked by its linter and its formatter, or formatted (tools/lint.sh says
# which tool for which). ESLint and Prettier come from npm, as web/package-lock.json pins
# them, into this folder; clang-tidy reads this folder's compile commands, so it lints the
# C++ that this build compiles.
include(cmake/Npm.cmake)
set(lint_npm_folder ${CMAKE_CURRENT_BINARY_DIR}/npm)
npm_packages(${lint_npm_folder} lint_npm_installed TOOLS)
foreach(mode lint format)
  add_custom_target(${mode}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${lint_npm_folder}/node_modules
      ${CMAKE_CURRENT_SOURCE_DIR}/tools/lint.sh ${mode} ${CMAKE_CURRENT_BINARY_DIR}
    DEPENDS ${lint_npm_installed}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    USES_TERMINAL VERBATIM)
endforeach()
