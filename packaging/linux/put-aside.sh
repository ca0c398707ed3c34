# Moves the catalogue aside. What is aside already came from a step that never finished; it may
# be the user's only copy, so it is never overwritten: the step stops and says what to do.
put_aside() {
    if exists "$aside"; then
        echo "korvex-remote: $aside holds a catalogue kept aside by an earlier step that did" \
            "not finish (it may be yours); move it elsewhere and try again" >&2
        exit 1
    fi
    mkdir -p "$aside_folder"
    mv -T "$catalogue" "$aside"
}
