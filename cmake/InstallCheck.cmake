# make installcheck, with BUILD_TESTING: the tests of the game and of the files installed with
# it, run against an installed game rather than the one this folder built. It writes
# installcheck.cmake, a script that knows where installing puts each file: given where a game
# was installed, it names that game, its manual page, desktop entry and metadata to the tests
# (tests/harness/tested_file.h says how), and runs them.
set(installcheck_programs quorvane_game_test quorvane_docs_test)
list(JOIN installcheck_programs "|" installcheck_labels)
set(installed_game ${QUORVANE_INSTALL_GAMESDIR}/$<TARGET_FILE_NAME:quorvane>)
cmake_path(GET man_page FILENAME man_page_name)
cmake_path(GET desktop_entry FILENAME desktop_entry_name)
cmake_path(GET metainfo FILENAME metainfo_name)

# cmake-format: off
file(CONFIGURE OUTPUT installcheck.in @ONLY CONTENT [=[
# The tests of an installed game, and of the files installed with it; written by
# cmake/InstallCheck.cmake. From the folder that relative paths are taken from:
#   cmake -D PREFIX=<folder> [-D JOBS=<n>] -P installcheck.cmake
#   cmake -D GAME=<file> [-D JOBS=<n>] -P installcheck.cmake
# PREFIX is the folder the game was installed in, with the staging folder (DESTDIR) in front;
# GAME names the game itself, and the other files are then looked for in the prefix it lies
# in, or, for a game laid out otherwise, in the folder above its own.
cmake_minimum_required(VERSION 3.20)
set(installed_game "@installed_game@")

if(GAME)
  cmake_path(ABSOLUTE_PATH GAME NORMALIZE OUTPUT_VARIABLE game)
  # The prefix, with the slash that ends it.
  string(FIND "${game}" "/${installed_game}" slash REVERSE)
  string(LENGTH "${game}" length)
  string(LENGTH "${installed_game}" tail)
  math(EXPR end "${slash} + 1 + ${tail}")
  if(slash GREATER_EQUAL 0 AND end EQUAL length)
    math(EXPR end "${slash} + 1")
    string(SUBSTRING "${game}" 0 ${end} prefix)
  else()
    cmake_path(GET game PARENT_PATH prefix)
    cmake_path(GET prefix PARENT_PATH prefix)
  endif()
elseif(PREFIX)
  cmake_path(ABSOLUTE_PATH PREFIX NORMALIZE OUTPUT_VARIABLE prefix)
  cmake_path(APPEND prefix "${installed_game}" OUTPUT_VARIABLE game)
else()
  message(FATAL_ERROR "installcheck: give either PREFIX or GAME")
endif()
if(NOT EXISTS "${game}")
  message(FATAL_ERROR "installcheck: ${game} is missing: is the game installed there?")
endif()

cmake_path(APPEND prefix "@man_folder@/@man_page_name@" OUTPUT_VARIABLE man_page)
# A Debian package installs the manual page compressed.
if(NOT EXISTS "${man_page}" AND EXISTS "${man_page}.gz")
  string(APPEND man_page .gz)
endif()
cmake_path(APPEND prefix "@desktop_entry_folder@/@desktop_entry_name@"
  OUTPUT_VARIABLE desktop_entry)
cmake_path(APPEND prefix "@metainfo_folder@/@metainfo_name@" OUTPUT_VARIABLE metainfo)

foreach(file IN ITEMS game man_page desktop_entry metainfo)
  string(TOUPPER "QUORVANE_TEST_${file}" variable)
  set(ENV{${variable}} "${${file}}")
  message(STATUS "Testing ${${file}}")
endforeach()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(
  COMMAND "@CMAKE_CTEST_COMMAND@" --test-dir "@CMAKE_CURRENT_BINARY_DIR@"
    --output-on-failure -j ${JOBS} -L "^(@installcheck_labels@)$"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "installcheck: ${game}, or a file installed with it, failed the tests above")
endif()
]=])
# cmake-format: on
# The game's file name is known only once the build is generated.
file(GENERATE OUTPUT installcheck.cmake INPUT ${CMAKE_CURRENT_BINARY_DIR}/installcheck.in)

# The settings by which make installcheck names those files reach the tests: where each names
# a wrong file in place of the build's, the test that checks that file fails.
# cmake-format: off
foreach(row IN ITEMS
    "GAME;/bin/cat;quorvane_game_test;Options.VersionNamesTheBuildsVersionAndLicence"
    "MAN_PAGE;${desktop_entry};quorvane_docs_test;ManPage.QuotesEveryMessage"
    "DESKTOP_ENTRY;${metainfo};quorvane_docs_test;DesktopEntry.Validates"
    "METAINFO;${desktop_entry};quorvane_docs_test;Metainfo.ValidatesWithoutErrorsOrWarnings")
  # cmake-format: on
  list(GET row 0 setting)
  list(GET row 1 wrong_file)
  list(GET row 2 program)
  list(GET row 3 test)
  string(TOLOWER "installcheck_fails_a_wrong_${setting}" name)
  add_test(NAME ${name} COMMAND ${program} --gtest_filter=${test})
  set_property(TEST ${name} PROPERTY ENVIRONMENT "QUORVANE_TEST_${setting}=${wrong_file}")
  set_property(TEST ${name} PROPERTY PASS_REGULAR_EXPRESSION "\\[  FAILED  \\] ${test}")
  # Skipped, as the test itself is, where the tool that checks the file is missing.
  set_property(TEST ${name} PROPERTY SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] ${test}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${test_timeout} LABELS installcheck_settings)
endforeach()
