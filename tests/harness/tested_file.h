// The files the tests check are the build's own, unless the test run names others in the
// environment, as make installcheck names the ones an installation holds:
//   QUORVANE_TEST_GAME           the game to play
//   QUORVANE_TEST_MAN_PAGE       its manual page, plain or compressed with gzip
//   QUORVANE_TEST_DESKTOP_ENTRY  its desktop menu entry
//   QUORVANE_TEST_METAINFO       its AppStream metadata
// Each is an absolute path: the tests run in the build folder.
#ifndef TESTED_FILE_H
#define TESTED_FILE_H

#include <cstdlib>
#include <string>

// The file that the variable names, or built where it is unset or empty.
inline std::string tested_file(const char *variable, const std::string &built) {
    const char *named = std::getenv(variable);
    return named != nullptr && *named != '\0' ? named : built;
}

#endif
