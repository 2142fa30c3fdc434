#!/bin/bash
# Tries the README's two commands on a fresh Debian machine, as a new player has one: a minimal
# root file system (debootstrap --variant=minbase with build-essential and git, nothing else),
# a clone of this checkout's last commit, run as root in a chroot with proc, dev and dev/pts
# mounted. Everything is unmounted before the root is removed, whatever happens.
#
# Usage, from the project folder, as root:
#   tools/fresh-root.sh SUITE [COMMAND]
# SUITE is a Debian release: bookworm (12) or trixie (13). COMMAND runs in the clone and
# defaults to `make play` fed a lost game through a pipe, then `make test`. The exit status is
# the command's.
#
# The first run for a suite makes its root with debootstrap (a few minutes), from MIRROR or
# else the host's own Debian mirror, and keeps it as a tarball in /var/tmp; later runs unpack
# that in seconds. Remove the tarball to start afresh.
set -u

me=tools/fresh-root.sh
[ $# -ge 1 ] || { echo "usage: $me SUITE [COMMAND]" >&2; exit 2; }
suite=$1
shift
# Ten guesses the game never draws lose the game; the empty line is the final Enter.
lost_game="printf '%s\n' 1062 1072 1082 1092 1302 1320 1342 1352 1362 1372 ''"
command=${*:-"$lost_game | make play && make test"}
[ "$(id -u)" -eq 0 ] || { echo "$me: needs root, to mount and to chroot" >&2; exit 2; }

root='' child='' git_config=''
# Never remove a root while anything is still mounted in it: with dev bound in, that would
# empty this machine's own /dev. A root left in place fails the run.
cleanup() {
    trap '' HUP INT TERM # finish, even when the terminal goes away
    if [ -n "$child" ] && kill -0 "$child" 2>/dev/null; then
        kill -TERM -- "-$child" 2>/dev/null
        wait "$child" 2>/dev/null
    fi
    [ -z "$git_config" ] || rm -f "$git_config"
    [ -n "$root" ] || return
    local mount
    for mount in dev/pts dev proc; do
        if mountpoint -q "$root/$mount"; then
            umount "$root/$mount" 2>/dev/null || umount -l "$root/$mount"
        fi
    done
    if grep -q " $root/" /proc/mounts; then
        echo "$me: $root still has something mounted; left in place" >&2
        exit 1
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Run through sudo, root reads a checkout that belongs to someone else, which git refuses
# unless told that it is safe; a global setting of this run's own tells it, even to the
# clone's reading side, which sees no setting given on the command line.
git_config=$(mktemp) && printf '[safe]\n\tdirectory = *\n' >"$git_config" || exit 1
export GIT_CONFIG_GLOBAL=$git_config
project=$(git rev-parse --show-toplevel) || { echo "$me: run it in the project's checkout" >&2; exit 2; }

cache=/var/tmp/quorvane-root-$suite.tar

# MIRROR, or the host's own Debian mirror (not its security archive), where the registry is.
mirror() {
    [ -z "${MIRROR:-}" ] || { echo "$MIRROR"; return; }
    sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | tr ' ' '\n' |
        grep -v security | grep -m 1 . ||
        awk '$1 == "deb" && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null | grep . ||
        echo http://deb.debian.org/debian
}

make_cache() {
    if ! command -v debootstrap >/dev/null; then
        { apt-get -q -o DPkg::Lock::Timeout=600 update &&
            apt-get -q -y -o DPkg::Lock::Timeout=600 install debootstrap; } </dev/null >/dev/null 2>&1 ||
            { echo "$me: cannot install debootstrap" >&2; return 1; }
    fi
    local build
    build=$(mktemp -d /var/tmp/quorvane-root-build.XXXXXX) || return 1
    echo "$me: making a $suite root with debootstrap (kept for later runs)" >&2
    if debootstrap --variant=minbase --include=build-essential,git,ca-certificates "$suite" "$build" \
        "$(mirror)" >"$build.log" 2>&1 </dev/null &&
        tar -C "$build" -cf "$cache.part" . && mv "$cache.part" "$cache"; then
        rm -rf --one-file-system "$build" "$build.log"
    else
        tail -n 5 "$build.log" >&2
        echo "$me: debootstrap failed; its log is $build.log" >&2
        rm -rf --one-file-system "$build" "$cache.part"
        return 1
    fi
}

[ -s "$cache" ] || make_cache || exit 1
root=$(mktemp -d /var/tmp/quorvane-root.XXXXXX) || exit 1
# A root only its owner may enter would keep apt's own user out of its downloads.
tar -C "$root" -xf "$cache" && chmod 755 "$root" || { echo "$me: cannot unpack $cache" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
# Private mounts: nothing mounted or unmounted in the root reaches the host's own.
bind() { mount --bind "$1" "$2" && mount --make-private "$2"; }
mount -t proc proc "$root/proc" && bind /dev "$root/dev" && bind /dev/pts "$root/dev/pts" ||
    { echo "$me: cannot mount proc, dev and dev/pts in $root" >&2; exit 1; }
git clone -q "$project" "$root/root/project" || exit 1

echo "$me: $suite, $(git -C "$project" rev-parse --short HEAD): $command" >&2
# In a session of its own, so that the whole of it can be stopped before the root is removed.
setsid chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/project && { $command; }" </dev/null &
child=$!
wait "$child"
status=$?
child=
echo "$me: $suite: exit status $status" >&2
exit $status
