# What the tests know of the game, written once, apart from the game's own code:
# tests/game-facts.json holds its texts, its numbers and the second the tests hold its clock
# at. The page's tests read the file itself (tests/web/harness/game.py); for the C++ tests,
# configuring makes it game_facts.h, in the folder game_facts_include that quorvane_test()
# adds to every test program, and makes it again whenever the file changes.
#
# Each member of the file becomes a constant of the namespace game_facts, named k and the
# member's name with its first letter in capitals: a text a std::string, a list of texts a
# std::vector<std::string>, a number a constexpr auto. A word in braces in a text, as
# "{code}", stands for what the game puts in its place.
include_guard(GLOBAL)

set(game_facts_file ${CMAKE_CURRENT_SOURCE_DIR}/tests/game-facts.json)
set(game_facts_include ${CMAKE_CURRENT_BINARY_DIR}/game-facts)

# The text as a C++ raw string literal, whatever characters it holds.
function(cxx_literal text out)
  set(delimiter fact)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "quorvane: ${game_facts_file}: a text holds \")${delimiter}\"")
  endif()
  set(${out} "R\"${delimiter}(${text})${delimiter}\"" PARENT_SCOPE)
endfunction()

# The C++ declaration of the member name of the JSON text json.
function(cxx_constant json name out)
  if(NOT name MATCHES "^[a-z][A-Za-z0-9]*$")
    message(FATAL_ERROR "quorvane: ${game_facts_file}: \"${name}\" is no name in camelCase")
  endif()
  string(SUBSTRING ${name} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${name} 1 -1 rest)
  set(constant k${first}${rest})
  string(JSON type TYPE "${json}" ${name})
  if(type STREQUAL "STRING")
    string(JSON text GET "${json}" ${name})
    cxx_literal("${text}" literal)
    set(declaration "inline const std::string ${constant} = ${literal};")
  elseif(type STREQUAL "NUMBER")
    string(JSON number GET "${json}" ${name})
    set(declaration "constexpr auto ${constant} = ${number};")
  elseif(type STREQUAL "ARRAY")
    set(declaration "inline const std::vector<std::string> ${constant} = {")
    string(JSON count LENGTH "${json}" ${name})
    math(EXPR last "${count} - 1")
    # cmake-lint takes foreach(... RANGE LAST), with one number, for a call missing two.
    foreach(index RANGE ${last}) # cmake-lint: disable=E1120
      string(JSON item_type TYPE "${json}" ${name} ${index})
      if(NOT item_type STREQUAL "STRING")
        message(
          FATAL_ERROR "quorvane: ${game_facts_file}: ${name} lists a ${item_type}, not a text")
      endif()
      string(JSON text GET "${json}" ${name} ${index})
      cxx_literal("${text}" literal)
      string(APPEND declaration "\n    ${literal},")
    endforeach()
    string(APPEND declaration "\n};")
  else()
    message(
      FATAL_ERROR
        "quorvane: ${game_facts_file}: ${name} is a ${type}, which no C++ constant here stands for")
  endif()
  set(${out} "${declaration}" PARENT_SCOPE)
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${game_facts_file})
file(READ ${game_facts_file} game_facts_json)
string(JSON game_facts_count ERROR_VARIABLE game_facts_error LENGTH "${game_facts_json}")
if(game_facts_error)
  message(FATAL_ERROR "quorvane: ${game_facts_file}: ${game_facts_error}")
endif()
set(game_facts_header
    "// Made by cmake/GameFacts.cmake from tests/game-facts.json: change that file.
#ifndef GAME_FACTS_H
#define GAME_FACTS_H

#include <string>
#include <vector>

namespace game_facts {
")
math(EXPR game_facts_last "${game_facts_count} - 1")
foreach(index RANGE ${game_facts_last}) # cmake-lint: disable=E1120
  string(JSON name MEMBER "${game_facts_json}" ${index})
  cxx_constant("${game_facts_json}" ${name} declaration)
  string(APPEND game_facts_header "\n${declaration}")
endforeach()
string(
  APPEND
  game_facts_header
  "

} // namespace game_facts

#endif
")
# Written only when it changes, so that configuring again rebuilds nothing.
file(CONFIGURE OUTPUT ${game_facts_include}/game_facts.h CONTENT "@game_facts_header@" @ONLY)
