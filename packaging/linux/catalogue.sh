# The catalogue's place, and where the maintainer scripts keep it aside while a version that would
# unpack its own lista.dat over it (or delete it) is unpacked: a folder only this package writes,
# so that no file of the user's (a lista.dat.kept of their own, say) is ever taken for it.
folder=/opt/korvex-remote
catalogue=$folder/lista.dat
aside_folder=/var/lib/korvex-remote
aside=$aside_folder/lista.dat

exists() { [ -e "$1" ] || [ -L "$1" ]; }
