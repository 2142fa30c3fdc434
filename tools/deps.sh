#!/bin/sh
# Makes sure the Debian packages that a make target needs are installed: the one list of
# what each target needs. Missing packages are installed with apt-get (as root, or through
# sudo); with INSTALL_MISSING=no they are only reported. With everything present it does
# nothing at all. Systems without dpkg are left to their owner: see the README.
#
# Usage: tools/deps.sh TARGET   (play, test, lint, package, dist, bench or memcheck)
# The compiler is the one CXX names (g++ when it is unset), as for the build.
set -eu

me=tools/deps.sh
# How long apt-get waits for another program (an upgrade in the background, say) to let go
# of the package database, in seconds.
lock_wait=600

# Debian names GCC's and Clang's packages after the command, versioned or not; Clang's
# sanitizers come in a package of their own.
compiler=$(basename "${CXX:-g++}")
case $compiler in
clang++-[0-9]*) compiler_package=clang-${compiler#clang++-} sanitizers=libclang-rt-${compiler#clang++-}-dev ;;
clang++) compiler_package=clang sanitizers=libclang-rt-dev ;;
g++-[0-9]*) compiler_package=$compiler sanitizers= ;;
*) compiler_package=g++ sanitizers= ;;
esac

packages() {
    case $1 in
    play) echo "$compiler_package cmake make" ;;
    # groff-base renders the manual page; desktop-file-utils and appstream validate the menu
    # entry and the metadata.
    test) echo "$(packages play) $sanitizers libgtest-dev groff-base desktop-file-utils appstream" ;;
    lint) echo "$(packages test) clang-format clang-tidy cppcheck" ;;
    package) echo "$(packages test) dpkg-dev file" ;;
    dist) echo "$(packages play) git" ;;
    bench) echo "$(packages play) valgrind time" ;;
    memcheck) echo "$(packages test) valgrind" ;;
    *) return 1 ;;
    esac
}

# Installed means unpacked and configured, whatever the package's selection: one put on
# hold (apt-mark hold) counts too.
missing() {
    # shellcheck disable=SC2086 # the lists are meant to split into words
    installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' $1 2>/dev/null |
        sed -n 's/ installed$//p') || true
    for package in $1; do
        echo "$installed" | grep -qx "$package" || printf '%s ' "$package"
    done
}

[ $# -eq 1 ] && wanted=$(packages "$1") || {
    echo "$me: usage: $me play|test|lint|package|dist|bench|memcheck" >&2
    exit 2
}
command -v dpkg-query >/dev/null 2>&1 || exit 0
absent=$(missing "$wanted")
[ -n "$absent" ] || exit 0
absent=${absent% }

give_up() {
    echo "$me: 'make $target' needs $absent; $1" >&2
    exit 1
}

target=$1
install_them() { echo "install them with: sudo apt-get install $absent"; }
if ! command -v apt-get >/dev/null 2>&1; then
    give_up "there is no apt-get here, so nothing could be installed; install them by hand"
fi
[ "${INSTALL_MISSING:-yes}" != no ] || give_up "$(install_them)"
if [ "$(id -u)" -eq 0 ]; then
    as_root=
elif command -v sudo >/dev/null 2>&1; then
    as_root=sudo
else
    give_up "without root or sudo nothing could be installed; as root, run: apt-get install $absent"
fi
# apt-get update does not wait for a lock that another program holds, as install does: it
# is tried again while that is why it failed, for as long as install would wait.
update() {
    waited=0
    while :; do
        status=0
        said=$($as_root env LC_ALL=C apt-get -q update </dev/null 2>&1) || status=$?
        case $status:$said in
        0:*) break ;;
        *"Could not get lock"*) [ "$waited" -lt "$lock_wait" ] || break ;;
        *) break ;;
        esac
        sleep 10
        waited=$((waited + 10))
    done
    printf '%s\n' "$said" >&2
    return "$status"
}

echo "$me: 'make $target' needs $absent; installing them with apt-get" >&2
# The packages come from no input of ours: the game itself may be reading it.
# shellcheck disable=SC2086 # the lists are meant to split into words
update &&
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y --no-install-recommends \
        -o DPkg::Lock::Timeout=$lock_wait install $absent </dev/null >&2 ||
    give_up "apt-get could not install them; $(install_them)"
absent=$(missing "$absent")
[ -z "$absent" ] || give_up "they are still not installed; $(install_them)"
