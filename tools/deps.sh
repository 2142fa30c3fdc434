#!/bin/sh
# Makes sure the Debian packages that a make target needs are installed: the one list of
# what each target needs. Missing packages are installed with apt-get (as root, or through
# sudo); with INSTALL_MISSING=no they are only reported. With everything present it does
# nothing at all. Systems without dpkg are left to their owner: see the README.
#
# Usage: tools/deps.sh TARGET   (play, test, lint, package, bench or memcheck)
set -eu

me=tools/deps.sh

packages() {
    case $1 in
    play) echo g++ cmake make ;;
    # groff-base renders the manual page; libfaketime holds the games' clock still;
    # desktop-file-utils and appstream validate the menu entry and the metadata.
    test) echo "$(packages play) libgtest-dev groff-base libfaketime desktop-file-utils appstream" ;;
    lint) echo "$(packages test) clang-format clang-tidy cppcheck" ;;
    package) echo "$(packages test) dpkg-dev file" ;;
    bench) echo "$(packages play) valgrind time" ;;
    memcheck) echo "$(packages test) valgrind" ;;
    *) return 1 ;;
    esac
}

missing() {
    # shellcheck disable=SC2086 # the lists are meant to split into words
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' $1 2>/dev/null |
        sed -n 's/ ii $//p') || true
    for package in $1; do
        echo "$installed" | grep -qx "$package" || printf '%s ' "$package"
    done
}

[ $# -eq 1 ] && wanted=$(packages "$1") || {
    echo "$me: usage: $me play|test|lint|package|bench|memcheck" >&2
    exit 2
}
command -v dpkg-query >/dev/null 2>&1 || exit 0
absent=$(missing "$wanted")
[ -n "$absent" ] || exit 0
absent=${absent% }

give_up() {
    echo "$me: 'make $1' needs $absent; install them with: sudo apt-get install $absent" >&2
    exit 1
}

if [ "${INSTALL_MISSING:-yes}" = no ] || ! command -v apt-get >/dev/null 2>&1; then
    give_up "$1"
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=
elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
else
    give_up "$1"
fi
echo "$me: 'make $1' needs $absent; installing them with apt-get" >&2
# The packages come from no input of ours: the game itself may be reading it.
# shellcheck disable=SC2086 # the lists are meant to split into words
$as_root apt-get -q update </dev/null >&2 &&
    $as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -q -y --no-install-recommends install $absent </dev/null >&2 || give_up "$1"
absent=$(missing "$absent")
[ -z "$absent" ] || give_up "$1"
