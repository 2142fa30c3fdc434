# Cross-builds the game as a WebAssembly command for WASI, the form the browser page runs:
#   cmake -S . -B build-web --toolchain cmake/wasi-wasm32.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
# CMake has no platform of its own for WASI: as Generic, the game is built as "quorvane",
# without the .wasm that nothing here needs.
# The compiler and the WASI C and C++ libraries are Debian's: clang-19, wasi-libc and
# libc++-19-dev-wasm32, which lay the libraries out where clang looks for them by itself.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(triplet wasm32-wasi)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${triplet})
set(CMAKE_CXX_COMPILER_TARGET ${triplet})
# Debian's WASI C++ library has no exceptions (no __cxa_throw): a throw is refused where it
# is written rather than by the linker.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")

# Linked without debug information (the C++ library's own would more than triple the size),
# but with the section that tells wasm-opt which WebAssembly features are used, and with the
# functions' names, by which wasm-opt is told the ones a wait unwinds through; wasm-opt
# strips both from what is shipped.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--strip-debug -Wl,--keep-section=target_features")
# The page's host unwinds the waiting game into the memory below its static data: the data
# begins at 4 KiB, the stack after it, and the two exported addresses let the host check so.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
       " -Wl,--global-base=4096 -Wl,--export=__global_base -Wl,--export=__stack_low")
# clang 19 runs any wasm-opt it finds on what it links whenever the link line carries an
# optimisation level, and its --no-wasm-opt leaves out the link itself (mended in clang 20).
# The last level named is the one it reads: -O0 keeps wasm-opt for the build's own pass,
# and the link, which does no link-time optimisation, is otherwise the same.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -O0")

# No library, header or package of the build machine's own (GoogleTest, say) is ever found:
# none of them is WebAssembly. The game needs none beyond the C and C++ libraries, which
# clang links by itself; programs, git say, are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/lib/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
