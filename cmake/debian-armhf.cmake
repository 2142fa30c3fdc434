# Cross-builds the game for Debian's armhf, as a Raspberry Pi 2 or later runs it with a 32-bit
# system, with Debian's cross compiler (g++-arm-linux-gnueabihf):
#   cmake -S . -B build-package-armhf --toolchain cmake/debian-armhf.cmake
# Debian's armhf is ARMv7 (with VFPv3 and Thumb-2), so what it builds runs here under
# qemu-user as a Cortex-A7, the Pi 2's processor; the ARMv6 of a Pi 1 or Zero cannot run it.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triplet arm-linux-gnueabihf)
set(qemu qemu-arm-static -cpu cortex-a7)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCrossToolchain.cmake)
