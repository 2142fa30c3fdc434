# How every build compiles: C++17 with warnings (errors under QUORVANE_WERROR), the
# sanitizers under QUORVANE_SANITIZE, the hardening that Debian's flags leave out in every
# build for Linux, and, for what is shipped (QUORVANE_DEBIAN, the Windows and the WebAssembly
# cross-builds), no trace of the folders it was built in. Sets quorvane_warnings, which the
# tests compile the Windows game's sources with too.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

set(quorvane_warnings -Wall -Wextra -Wpedantic)
add_compile_options(${quorvane_warnings})
if(QUORVANE_WERROR)
  add_compile_options(-Werror)
endif()
if(QUORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  # libstdc++'s own bounds checks: a short string lives inside the object itself, where
  # AddressSanitizer cannot see an index just past its end.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()

# Every build for Linux, a Debian package's and the one make install installs alike, has the
# hardening that Debian 12's dpkg-buildflags leaves out even with hardening=+all: stack clash
# protection, and control-flow protection (CET) where the target has it, as GCC has it for
# x86 alone. A flag that the compiler refuses for the target is left out.
if(CMAKE_SYSTEM_NAME STREQUAL Linux)
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "quorvane_has${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      add_compile_options(${flag})
    endif()
  endforeach()
endif()

# What is shipped, the Debian package and the Windows and web zips, is the same bytes from
# the same source, wherever it is built and whenever.
if(QUORVANE_DEBIAN OR CMAKE_CROSSCOMPILING)
  # The source and build folders' paths stay out of the debug information, and so out of
  # the build ID that the linker works out from it: the same source gives the same game
  # whatever the folders are called and wherever they lie. dpkg-buildflags maps the
  # source folder too, but not where its path holds a space or an @. The build folder,
  # often inside the source folder, comes after it, so that its own map is the one taken.
  add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                      -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
endif()
