# shellcheck shell=bash
# Sourced by the scripts that try the package on a Debian release (as root): a small root of that
# release made with debootstrap in the build folder, so that the package is installed and removed
# there and never in the system, whichever release that runs.
#
#   debian_root SUITE TOOLS [NAME]
#                             sets $root to a fresh root of SUITE (bookworm, trixie, ...) with
#                             the packages TOOLS (comma-separated) installed, in build/root-SUITE/
#                             (build/root-NAME/ for a test that needs other tools; $DEBIAN_ROOTS/
#                             in place of build/ when that is set)
#   in_root COMMAND...        runs COMMAND inside $root, with /proc, /dev and the download cache
#                             mounted
#   install_in_root PACKAGE...  installs with apt-get the packages, files (copied into $root) or
#                             names, and their dependencies from SUITE
#
# The .debs that debootstrap and apt fetch stay in build/root-SUITE/cache/, and the root as
# debootstrap left it in build/root-SUITE/base.tar, so a second run of the same build folder
# downloads nothing and each run starts from the same clean root.

# shellcheck source=scripts/lib/debian-archive.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/debian-archive.sh"

debian_root() {
    local suite=$1 tools=$2 mirror
    root_home=${DEBIAN_ROOTS:-$PWD/build}/root-${3:-$suite}
    root=$root_home/root
    local base=$root_home/base.tar stamp="$suite $tools"
    mkdir -p "$root_home/cache/debootstrap" "$root_home/cache/apt/partial"
    if [[ ! -f $base || "$(cat "$base.stamp" 2>/dev/null)" != "$stamp" ]]; then
        mirror=$(debian_archive /etc/apt) || return 1
        rm -rf "$root" "$base" "$base.stamp"
        echo "== debootstrap $suite from $mirror"
        # In namespaces of its own, as in_root below: the mounts debootstrap makes in the root
        # go with it also when it is killed half-way, and so does every process it started.
        unshare --mount --propagation private --pid --fork --kill-child \
            debootstrap --variant=minbase --include="$tools" \
            --cache-dir="$root_home/cache/debootstrap" "$suite" "$root" "$mirror" \
            >"$root_home/debootstrap.log" 2>&1 \
            || { tail -n 20 "$root_home/debootstrap.log" >&2; return 1; }
        rm -rf "$root"/var/cache/apt/archives/*.deb
        tar --numeric-owner -C "$root" -cf "$base.new" .
        mv "$base.new" "$base"
        echo "$stamp" >"$base.stamp"
    fi
    rm -rf "$root"
    mkdir -p "$root"
    tar --numeric-owner -C "$root" -xf "$base"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# The mounts live in a mount namespace of their own, and every process started inside in a PID
# namespace of its own: the host never sees the mounts, and when COMMAND ends (also by failing
# or being killed) its leftover processes are ended and the mounts go with the namespace.
in_root() {
    unshare --mount --pid --fork --propagation private -- bash -c '
        set -e
        root=$1 cache=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --bind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount --bind "$cache" "$root/var/cache/apt/archives"
        exec chroot "$root" "$@"' in_root "$root" "$root_home/cache/apt" "$@"
}

root_apt_get() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0 "$@"
}

install_in_root() {
    local package names=()
    for package in "$@"; do
        if [[ -f $package ]]; then
            cp "$package" "$root/tmp/"
            package=/tmp/$(basename "$package")
        fi
        names+=("$package")
    done
    # The lists in the cached root may name versions the archive has replaced since.
    root_apt_get install -y --no-install-recommends "${names[@]}" >"$root_home/install.log" 2>&1 \
        || { root_apt_get update >/dev/null \
            && root_apt_get install -y --no-install-recommends "${names[@]}" >"$root_home/install.log" 2>&1; } \
        || { tail -n 30 "$root_home/install.log" >&2; return 1; }
}
