# The catalogue's place, and where the maintainer scripts keep it aside while a version that would
# unpack its own lista.dat over it (or delete it) is unpacked: a folder only this package writes,
# so that no file of the user's (a lista.dat.kept of their own, say) is ever taken for it.
folder=/opt/korvex-remote
catalogue=$folder/lista.dat
aside_folder=/var/lib/korvex-remote
aside=$aside_folder/lista.dat
# Every package that shipped lista.dat itself is of this version or earlier (as are some that
# shipped only the sample); every later one ships only lista.dat.sample.
last_layout_with_catalogue=0.99.4.1

exists() { [ -e "$1" ] || [ -L "$1" ]; }

# The name under which move copies into TO's folder: what stands there is only ever a copy that did
# not finish, made while the original was still whole.
partial_of() { echo "$(dirname "$1")/.$(basename "$1").korvex-copy"; }

# move FROM TO: the catalogue (a file, a link or a folder) goes from FROM to TO, whole or not at
# all; a failure says why and returns 1. Within one filesystem it is renamed (perl-base is
# essential; mv would copy where it cannot rename), so it stays the same file, with its hard links.
# Across filesystems a move is a copy, and a copy that fails (the disk is full) or is killed must
# never stand as TO, which later steps take for the user's catalogue: the copy is made under a
# temporary name in TO's folder, renamed to TO once whole, and only then is FROM deleted. Callers
# test its status, which turns off set -e inside it: each step here is tested on its own.
move() {
    if perl -e 'rename $ARGV[0], $ARGV[1] or exit 1' "$1" "$2" 2>/dev/null; then
        return 0
    fi
    partial=$(partial_of "$2")
    if ! rm -rf "$partial" || ! cp -a "$1" "$partial" || ! mv -T "$partial" "$2"; then
        rm -rf "$partial"
        echo "korvex-remote: could not copy $1 to $(dirname "$2") (is its disk full?);" \
            "it stays where it was" >&2
        return 1
    fi
    if ! rm -rf "$1"; then
        # A file or a link is there as it was, so its copy goes; of a folder part may be gone.
        if [ -d "$1" ] && [ ! -L "$1" ]; then
            echo "korvex-remote: could not delete all of $1 once copied; the whole of it is" \
                "in $2" >&2
        else
            rm -f "$2"
            echo "korvex-remote: could not delete $1 once copied (is it immutable?);" \
                "it stays where it was" >&2
        fi
        return 1
    fi
}
