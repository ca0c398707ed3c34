# Puts a catalogue kept aside back, over the file a version that shipped lista.dat itself
# unpacked in its place (a folder could not be replaced, and none is the package's).
put_back() {
    if exists "$aside"; then
        if [ -L "$catalogue" ] || [ -f "$catalogue" ]; then
            rm -f "$catalogue"
        fi
        mv -T "$aside" "$catalogue"
        rmdir "$aside_folder" 2>/dev/null || true
    fi
}
