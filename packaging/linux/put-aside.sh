# Puts the catalogue aside. What is aside already came from a step that never finished; it may
# be the user's only copy, so it is never overwritten: the step stops and says what to do. The
# folder made for a move that failed goes again.
put_aside() {
    if exists "$aside"; then
        echo "korvex-remote: $aside holds a catalogue kept aside by an earlier step that did" \
            "not finish (it may be yours); move it elsewhere and try again" >&2
        exit 1
    fi
    mkdir -p "$aside_folder"
    if ! move "$catalogue" "$aside"; then
        rmdir "$aside_folder" 2>/dev/null || true
        exit 1
    fi
}
