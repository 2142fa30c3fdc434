# What the toolchain files for Debian's own cross compilers share (debian-arm64.cmake,
# debian-armhf.cmake): each sets CMAKE_SYSTEM_PROCESSOR, triplet (the GNU type that names
# Debian's cross compiler and its folders) and qemu (qemu-user's command for that processor,
# with the CPU to emulate), then includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# Libraries of the target are found where Debian installs another architecture's packages
# (libfoo:arm64 in /usr/lib/aarch64-linux-gnu), never the build machine's; programs (git, say)
# are the build machine's.
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
# A program built here runs under qemu-user (make test ARCH=...), with the loader, the C and
# the C++ libraries of the target's own packages (libstdc++6:arm64 and what it needs), as a
# Pi has them. Not the cross compiler's folder (qemu's -L /usr/TRIPLET): its loader would
# still read this machine's /etc/ld.so.cache, which lists those packages' C library, of
# another version than the loader's (doc/testing.md).
set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
