# Cross-builds the game for Debian's arm64, as a Raspberry Pi 3 or later runs it with a 64-bit
# system, with Debian's cross compiler (g++-aarch64-linux-gnu):
#   cmake -S . -B build-package-arm64 --toolchain cmake/debian-arm64.cmake
# What it builds runs here under qemu-user as a Cortex-A53, the Pi 3's processor, the oldest
# that a 64-bit Pi has.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triplet aarch64-linux-gnu)
set(qemu qemu-aarch64-static -cpu cortex-a53)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCrossToolchain.cmake)
